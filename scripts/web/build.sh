#!/bin/sh
# SPDX-License-Identifier: MIT
# make web: the game built for WebAssembly, a page to play it in a browser.
#   build.sh BUILD_DIR
# Installs emscripten if missing, builds Qt for WebAssembly once into the
# cache, builds the build-time renderers natively in BUILD_DIR/host, then the
# game in BUILD_DIR: quillorn.html, .js, .wasm and their .gz. JOBS sets
# parallelism.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-web}
jobs=${JOBS:-$(nproc)}
gen=""
command -v ninja >/dev/null 2>&1 && gen="-G Ninja"

# Node runs emcc and the suites; fonts-liberation is bundled into the page.
"$root/scripts/setup.sh" emscripten binaryen nodejs fonts-liberation dpkg-dev
# Node 20 does not look in Debian's module folder, where emcc's modules are.
export NODE_PATH=/usr/share/nodejs

JOBS=$jobs "$here/build_qt.sh"
cache=$("$here/qt_cache.sh")
qt="$cache/qt"
# Qt's CMake files ask emcc's version through the emsdk layout made beside it.
export EMSDK="$cache/emsdk"

host="$build/host"
if [ ! -f "$host/CMakeCache.txt" ]; then
    # shellcheck disable=SC2086
    cmake -S "$root" -B "$host" $gen -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DQUILLORN_BENCH=OFF
fi
# The renderer the game's pictures are baked with; the keeper that the
# browser's test reads the copied code with, and the board that serves it.
cmake --build "$host" -j "$jobs" --target bake_art quillorn-keeper quillorn-board

# A build configured against another cached Qt (an older recipe or version)
# starts afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "$qt/" "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    # qt-cmake brings Qt's toolchain, which chainloads emscripten's.
    # shellcheck disable=SC2086
    "$qt/bin/qt-cmake" -S "$root" -B "$build" $gen -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        -DQUILLORN_HOST_TOOLS="$(cd "$host" && pwd)/quillorn_host_tools.cmake"
fi
cmake --build "$build" -j "$jobs"
