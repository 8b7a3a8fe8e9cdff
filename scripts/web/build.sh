#!/bin/sh
# SPDX-License-Identifier: MIT
# make web: the game built for WebAssembly, a page to play it in a browser.
# Installs emscripten if missing, builds Qt for WebAssembly once into the
# cache, builds the build-time renderers natively in build-web/host (the
# web-host preset), then the game in build-web (the web preset):
# quillorn.html, .js, .wasm and their .gz. JOBS sets parallelism.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${JOBS:-$(nproc)}

# Node runs emcc and the suites; fonts-liberation is bundled into the page.
"$root/scripts/setup.sh" emscripten binaryen nodejs fonts-liberation dpkg-dev brotli
# Node 20 does not look in Debian's module folder, where emcc's modules are.
# (The web preset sets this too, for the builds and tests it runs.)
export NODE_PATH=/usr/share/nodejs

JOBS=$jobs "$here/build_qt.sh"
# The web preset finds that Qt, and the emsdk layout beside it that Qt's CMake
# files ask emcc's version through, through this.
QUILLORN_WEB_CACHE=$("$here/qt_cache.sh")
export QUILLORN_WEB_CACHE

cd "$root"
[ -f build-web/host/CMakeCache.txt ] || cmake --preset web-host
# The renderer the game's pictures are baked with; the keeper that the
# browser's test reads the copied code with, and the board that serves it.
cmake --build --preset web-host -j "$jobs"

# A build configured against another cached Qt (an older recipe or version)
# starts afresh.
if [ -f build-web/CMakeCache.txt ] &&
    ! grep -q "$QUILLORN_WEB_CACHE/qt/" build-web/CMakeCache.txt; then
    rm -rf build-web/CMakeCache.txt build-web/CMakeFiles
fi
[ -f build-web/CMakeCache.txt ] || cmake --preset web
cmake --build --preset web -j "$jobs"
