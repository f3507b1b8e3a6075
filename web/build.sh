#!/usr/bin/env bash
# Builds the browser version into FOLDER (default build-web): SDL2 for the browser first (once),
# then the program for Node (FOLDER/bin) and the page (FOLDER/site). Incremental: a second run
# rebuilds only what changed.
#   web/build.sh [FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
folder=$(realpath -m "${1:-$top/build-web}")
"$top/web/sdl2.sh" "$folder/sdl2"
# emcc's optimiser needs the distribution's JavaScript modules (acorn).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ ! -f "$folder/build.ninja" ]; then
  emcmake cmake -S "$top" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PROJECT_INCLUDE="$top/cmake/web_project.cmake" -DSURVEXA_WEB_SDL2="$folder/sdl2/install" \
    -DSURVEXA_TESTS=OFF -DSURVEXA_BENCH=OFF >/dev/null
fi
cmake --build "$folder" -j "$(nproc 2>/dev/null || echo 2)"
# The browser tests drive Chromium with playwright-core, kept beside the build.
if [ ! -f "$folder/npm/node_modules/playwright-core/package.json" ] ||
   ! cmp -s "$top/tests/web/package-lock.json" "$folder/npm/package-lock.json"; then
  mkdir -p "$folder/npm"
  cp "$top/tests/web/package.json" "$top/tests/web/package-lock.json" "$folder/npm/"
  (cd "$folder/npm" && npm ci --no-audit --no-fund --silent)
fi
