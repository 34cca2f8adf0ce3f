#!/usr/bin/env bash
# Builds the libFuzzer target for the host's input parsers with clang and runs it for a bounded
# time (FUZZ_SECONDS, default 120). Not part of the test command.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${FUZZ_SECONDS:-120}

need=()
command -v clang++-14 >/dev/null || need+=(clang-14)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'install ok installed' || need+=(libclang-rt-14-dev)
if ((${#need[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

work="$root/build/fuzz"
mkdir -p "$work/corpus"
cd "$root/host"
# shellcheck disable=SC2046
clang++-14 -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -I. \
  $(pkg-config --cflags Qt6Core Qt6Network) \
  ../bench/fuzz/parsers_fuzz.cpp files/path_rules.cpp oauth/google_flow.cpp files/http_fetch.cpp \
  capture/tool_screen_source.cpp capture/x11_screen_source.cpp files/child_process.cpp \
  location/location_commands.cpp bridge/arg_reader.cpp input/input_events.cpp \
  -o "$work/parsers_fuzz" \
  $(pkg-config --libs Qt6Core Qt6Network x11 xext xrandr libturbojpeg)
cd "$work"
./parsers_fuzz -max_total_time="$seconds" -print_final_stats=1 corpus/ 2>&1 | tail -n 25
