#!/usr/bin/env bash
# Installs every system package the build, the run and the tests need, then the npm packages
# from the committed lock files. Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang-format clang-tidy
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin libqt6svg6
  qtkeychain-qt6-dev libbrotli-dev brotli libturbojpeg0-dev libxtst-dev libx11-dev libxext-dev libxrandr-dev
  libgtest-dev libgmock-dev
  # the installable package
  dpkg-dev desktop-file-utils
  # run and test
  xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools chromium imagemagick
  fonts-dejavu-core fonts-noto-color-emoji procps
)

missing=()
# Node.js 20 with npm comes with the machine; Debian's own nodejs is the fallback.
command -v node >/dev/null || packages+=(nodejs npm)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
for dir in "$root" "$root/ui" "$root/standin-service"; do
  [ -f "$dir/package-lock.json" ] || continue
  stamp="$dir/node_modules/.installed-lock"
  if [ ! -f "$stamp" ] || ! cmp -s "$dir/package-lock.json" "$stamp"; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$stamp"
  fi
done
