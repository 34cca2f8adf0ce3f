#!/usr/bin/env bash
# Runs the benchmarks under bench/ and prints their figures (nothing is asserted).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
node --import tsx bench/standin_store.ts
node --import tsx bench/startup_memory.ts
node --import tsx bench/bridge_roundtrip.ts
node --import tsx bench/capture_input.ts
node --import tsx bench/chat_history.ts
node --import tsx bench/mail_list.ts
node --import tsx bench/remote_support.ts
node --import tsx bench/pos_catalogue.ts
node --import tsx bench/fleet_import.ts
node --import tsx bench/facility_map.ts
