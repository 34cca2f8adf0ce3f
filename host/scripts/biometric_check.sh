#!/bin/sh
# Prints "true" when the fingerprint service knows an enrolled finger of this user, else "false".
user=${USER:-$(id -un)}
if ! command -v fprintd-list >/dev/null 2>&1; then
  echo false
  exit 0
fi
# Enrolled fingers are listed as " - #0: right-index-finger".
if fprintd-list "$user" 2>/dev/null | grep -q '^ *- #[0-9]'; then
  echo true
else
  echo false
fi
