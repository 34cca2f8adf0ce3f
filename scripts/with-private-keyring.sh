#!/usr/bin/env bash
# Runs a command on a D-Bus session and an unlocked gnome-keyring of its own, both ended with it,
# so a test that stores and deletes a credential never reaches the user's keyring. The command
# finds the private bus's address in VELMORA_PRIVATE_KEYRING_BUS.
set -euo pipefail
if [ -z "${VELMORA_PRIVATE_KEYRING_SESSION:-}" ]; then
  export VELMORA_PRIVATE_KEYRING_SESSION=1
  exec dbus-run-session -- bash "$0" "$@"
fi
unset VELMORA_PRIVATE_KEYRING_SESSION
keyring_home=$(mktemp -d)
trap 'rm -rf "$keyring_home"' EXIT
eval "$(printf 'velmora-test' | XDG_DATA_HOME="$keyring_home" gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
export VELMORA_PRIVATE_KEYRING_BUS="$DBUS_SESSION_BUS_ADDRESS"
"$@"
