#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds Qt (qtbase only: Core, Gui, Widgets, Test) for WebAssembly once, from
# Debian's source package of the host's Qt version (scripts/fetch_qt_source.sh
# fetches it), into the cache directory scripts/web/qt_cache.sh names. Does
# nothing when that Qt is already complete. JOBS sets parallelism.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dest=$("$here/qt_cache.sh")
prefix="$dest/qt"
[ -f "$prefix/.complete" ] && exit 0

jobs=${JOBS:-$(nproc)}
work="$dest/work"
rm -rf "$work" "$prefix"
echo "web: building Qt for WebAssembly in $dest (once; about 5 minutes)"
"$root/scripts/fetch_qt_source.sh" "$work"

# The browser plug-in embeds three fonts of its own, 1.2 MB of the download;
# the game bundles the one its windows are laid out for, which then draws every
# text, the window titles too.
plugin="$work/src/src/plugins/platforms/wasm/CMakeLists.txt"
perl -0pi -e 's/qt_internal_add_resource\(QWasmIntegrationPlugin "wasmfonts".*?\n\)\n//s' "$plugin"
if grep -q 'qt_internal_add_resource(QWasmIntegrationPlugin "wasmfonts"' "$plugin"; then
    echo "web: the plug-in's fonts could not be left out; they stay in" >&2
fi

# Qt's configure insists on an emsdk layout; Debian's emscripten fits one made
# of links. It stays beside the installed Qt, which records its path.
emsdk="$dest/emsdk"
mkdir -p "$emsdk/upstream/emscripten"
echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" > "$emsdk/.emscripten"
ln -sf /usr/bin/emcc "$emsdk/upstream/emscripten/emcc"
ln -sf /usr/bin/em++ "$emsdk/upstream/emscripten/em++"
ln -sfn /usr/share/emscripten/cmake "$emsdk/upstream/emscripten/cmake"

# The host Qt's CMake packages, which give the tools (moc, rcc) a cross build runs.
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
mkdir -p "$work/build"
cd "$work/build"
# Static and single-threaded, as the browser gives no shared libraries and a
# page served without cross-origin isolation no threads.
EMSDK="$emsdk" "$work/src/configure" -prefix "$prefix" -platform wasm-emscripten \
    -static -release -optimize-size -no-feature-thread -nomake examples -nomake tests \
    -qt-host-path /usr -no-zstd -no-dbus -no-icu -no-feature-sql -no-feature-network \
    -no-feature-printsupport -no-feature-concurrent -no-feature-xml \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" -DQt6HostInfo_DIR="$host_cmake/Qt6HostInfo"
cmake --build . --parallel "$jobs"
cmake --install .
touch "$prefix/.complete"
cd "$dest"
rm -rf "$work"
echo "web: Qt installed in $prefix"
