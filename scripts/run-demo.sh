#!/usr/bin/env bash
# Starts the stand-in Velmora service with demo data, then the desktop client against it.
# Without an X display the client runs under a virtual one (Xvfb) and says so.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/velmora-standin"
mkdir -p "$data_dir"

(cd "$root/standin-service" && exec npm start --silent -- --demo --db "$data_dir/demo.sqlite") &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT

for _ in $(seq 1 100); do
  if (exec 3<>/dev/tcp/127.0.0.1/8080) 2>/dev/null; then break; fi
  if ! kill -0 "$service_pid" 2>/dev/null; then echo "The stand-in service did not start." >&2; exit 1; fi
  sleep 0.2
done

# The equipment map draws the stand-in's own tiles, so the demo needs no internet.
export VELMORA_MAP_TILES="${VELMORA_MAP_TILES:-http://localhost:8080/api/v1/tiles/{z}/{x}/{y}.png}"
client="$root/build/bin/velmora_desktop"
cd "$root"  # the tray icon is read from icons/icon.png here
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$client"
else
  echo "No display found: running the client under a virtual X display (Xvfb)."
  echo "A screenshot of the window is written to build/run-screenshot.png after start-up."
  echo "Quit with Ctrl+C. To see the window itself, run this on a desktop session."
  xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
    "$1" & client=$!
    sleep 8 && import -window root "$2" 2>/dev/null &
    wait "$client"' sh "$client" "$root/build/run-screenshot.png"
fi
