#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints the directory where the Windows Qt for this host lives: keyed by the
# host Qt's version, the cross compiler's and the recipe (build_qt.sh, the
# source fetcher it runs and the toolchain file Qt is configured with), so a
# change of any of them builds anew.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cache=${QUILLORN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillorn}
qt=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/[+~-].*//')
gcc=$(x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null || echo none)
recipe=$(cat "$here/build_qt.sh" "$here/../fetch_qt_source.sh" \
    "$here/../../cmake/windows/mingw-w64-x86_64.cmake" | sha256sum | cut -c1-8)
echo "$cache/qt-${qt:-unknown}-mingw-w64-x86_64-posix-gcc-$gcc-$recipe"
