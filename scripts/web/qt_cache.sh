#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints the directory where the WebAssembly Qt for this host lives: keyed by
# the host Qt's version, emcc's and the recipe (build_qt.sh and the source
# fetcher it runs), so a change of any of them builds anew.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cache=${QUILLORN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillorn}
qt=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/[+~-].*//')
emcc=$(emcc -dumpversion 2>/dev/null || echo none)
recipe=$(cat "$here/build_qt.sh" "$here/../fetch_qt_source.sh" | sha256sum | cut -c1-8)
echo "$cache/qt-${qt:-unknown}-wasm-emscripten-$emcc-$recipe"
