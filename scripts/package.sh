#!/usr/bin/env bash
# Builds the installable package into the build folder: the interface for production (service
# host from VELMORA_PRODUCTION_HOST when set), the packaged executable, then CPack.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
cd "$root"
mkdir -p "$build"
build=$(cd "$build" && pwd)
# Kept out of ui/, whose own build and lint look only at the development interface.
dist="$build/ui-production"
(cd ui && VELMORA_ENV=production npx vite build --outDir "$dist" --emptyOutDir)
cmake -S . -B "$build" -DVELMORA_PACKAGE_UI_DIST="$dist"
cmake --build "$build" -j 2 --target velmora_desktop_package
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/*.deb
