#!/usr/bin/env bash
# Runs every check and test suite of the project. Expects `make host` to have built everything.
# Suites that need a display, a session bus or a keyring get them here: Xvfb, dbus-run-session and
# an unlocked gnome-keyring, all private to this run.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ -z "${VELMORA_TEST_SESSION:-}" ]; then
  export VELMORA_TEST_SESSION=1
  exec dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$@"
fi
if command -v gnome-keyring-daemon >/dev/null; then
  # A keyring of this run's own, never the user's.
  keyring_home=$(mktemp -d)
  trap 'rm -rf "$keyring_home"' EXIT
  eval "$(printf 'velmora-test' | XDG_DATA_HOME="$keyring_home" gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK 2>/dev/null || true
fi

failed=()
step() {
  local name=$1
  shift
  echo
  echo "=== $name"
  if ! "$@"; then
    failed+=("$name")
  fi
}

cxx_sources() { git ls-files 'host/*.cpp' 'host/*.h' 'bench/*.cpp' 'e2e/*.c'; }
tidy_sources() { git ls-files 'host/*.cpp' | grep -v '/tools/'; }

step "C++ format" clang-format --dry-run --Werror $(cxx_sources)
step "C++ lint" run-clang-tidy -quiet -j 2 -p build $(tidy_sources)
step "interface lint" bash -c 'cd ui && npm run --silent lint && npm run --silent typecheck'
step "stand-in service lint" bash -c 'cd standin-service && npm run --silent lint && npm run --silent typecheck'
step "end-to-end lint" bash -c 'npm run --silent lint && npm run --silent typecheck'

step "host unit tests" ctest --test-dir build --output-on-failure -j 2
step "stand-in service tests" bash -c 'cd standin-service && npm test --silent'
step "interface unit tests" bash -c 'cd ui && npm test --silent'
step "browser end-to-end tests" npm run --silent test:browser
step "real-window end-to-end tests" npm run --silent test:window
step "installable package" bash -c 'bash scripts/package.sh build && node --import tsx --test e2e/package/installed.test.ts'

if ((${#failed[@]})); then
  echo
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
