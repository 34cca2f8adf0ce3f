#!/bin/sh
# Asks for a fingerprint. Prints "OK" and exits 0 on a match; otherwise prints "ERROR:" and the
# reason and exits 1.
user=${USER:-$(id -un)}
if ! command -v fprintd-verify >/dev/null 2>&1; then
  echo "ERROR:Fingerprint service is not installed"
  exit 1
fi
output=$(fprintd-verify "$user" 2>&1)
case "$output" in
  *verify-match*)
    echo OK
    exit 0
    ;;
  *verify-no-match*)
    echo "ERROR:Fingerprint not recognised"
    ;;
  *)
    reason=$(printf '%s\n' "$output" | sed '/^[[:space:]]*$/d' | tail -n 1)
    echo "ERROR:Fingerprint check failed: ${reason:-no answer from the fingerprint service}"
    ;;
esac
exit 1
