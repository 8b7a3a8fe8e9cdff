#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints the directory where the Windows Qt for this host lives: keyed by the
# host Qt's version and the cross compiler's, so an upgrade of either builds anew.
set -eu
cache=${QUILLORN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillorn}
qt=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/[+~-].*//')
gcc=$(x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null || echo none)
echo "$cache/qt-${qt:-unknown}-mingw-w64-x86_64-posix-gcc-$gcc"
