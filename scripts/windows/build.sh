#!/bin/sh
# SPDX-License-Identifier: MIT
# make windows: the cross build of the game and the keeper for 64-bit Windows.
# Installs the cross tools if missing, builds Qt for Windows once into the
# cache, builds the build-time renderers natively in build-windows/host (the
# windows-host preset), and then the Windows programs in build-windows (the
# windows preset). JOBS sets parallelism.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${JOBS:-$(nproc)}

# The POSIX-threads compilers: Qt needs std::thread. Wine runs the tests, NSIS
# makes the installer, fonttools the prefix's Arial.
"$root/scripts/setup.sh" mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    wine wine64 nsis python3-fonttools dpkg-dev

JOBS=$jobs "$here/build_qt.sh"
# The windows preset finds that Qt, and the toolchain file it was configured
# with, through this.
QUILLORN_WINDOWS_CACHE=$("$here/qt_cache.sh")
export QUILLORN_WINDOWS_CACHE

cd "$root"
[ -f build-windows/host/CMakeCache.txt ] || cmake --preset windows-host
cmake --build --preset windows-host -j "$jobs"

# A build configured against another cached Qt (an older recipe or version)
# starts afresh.
if [ -f build-windows/CMakeCache.txt ] &&
    ! grep -q "$QUILLORN_WINDOWS_CACHE/qt/" build-windows/CMakeCache.txt; then
    rm -rf build-windows/CMakeCache.txt build-windows/CMakeFiles
fi
[ -f build-windows/CMakeCache.txt ] || cmake --preset windows
cmake --build --preset windows -j "$jobs"
