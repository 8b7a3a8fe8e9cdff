#!/bin/sh
# SPDX-License-Identifier: MIT
# make windows: the cross build of the game and the keeper for 64-bit Windows.
#   build.sh BUILD_DIR
# Installs the cross tools if missing, builds Qt for Windows once into the
# cache, builds the build-time renderers natively in BUILD_DIR/host, and then
# the Windows programs in BUILD_DIR. JOBS sets parallelism.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-windows}
jobs=${JOBS:-$(nproc)}
gen=""
command -v ninja >/dev/null 2>&1 && gen="-G Ninja"

# The POSIX-threads compilers: Qt needs std::thread. Wine runs the tests, NSIS
# makes the installer, fonttools the prefix's Arial.
"$root/scripts/setup.sh" mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    wine wine64 nsis python3-fonttools dpkg-dev

JOBS=$jobs "$here/build_qt.sh"
cache=$("$here/qt_cache.sh")
qt="$cache/qt"

host="$build/host"
if [ ! -f "$host/CMakeCache.txt" ]; then
    # shellcheck disable=SC2086
    cmake -S "$root" -B "$host" $gen -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DQUILLORN_BENCH=OFF
fi
cmake --build "$host" -j "$jobs" --target bake_art quillorn-icon-render

if [ ! -f "$build/CMakeCache.txt" ]; then
    # The toolchain file Qt was configured with sits in the cache beside it.
    # shellcheck disable=SC2086
    cmake -S "$root" -B "$build" $gen -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$cache/toolchain.cmake" \
        -DQUILLORN_HOST_TOOLS="$(cd "$host" && pwd)/quillorn_host_tools.cmake" \
        -DQUILLORN_BENCH=OFF
fi
cmake --build "$build" -j "$jobs"
