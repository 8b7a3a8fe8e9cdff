#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds Qt (qtbase only) for 64-bit Windows once, from Debian's source package
# of the host's Qt version (scripts/fetch_qt_source.sh fetches it), into the
# cache directory scripts/windows/qt_cache.sh names. Does nothing when that Qt
# is already complete. JOBS sets parallelism.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dest=$("$here/qt_cache.sh")
prefix="$dest/qt"
[ -f "$prefix/.complete" ] && exit 0

jobs=${JOBS:-$(nproc)}
work="$dest/work"
rm -rf "$work" "$prefix"
echo "windows: building Qt for Windows in $dest (once; about 10-40 minutes)"
"$root/scripts/fetch_qt_source.sh" "$work"

# Qt records the toolchain file's path, so it is kept beside the installed Qt.
mkdir -p "$prefix"
cp "$root/cmake/windows/mingw-w64-x86_64.cmake" "$dest/toolchain.cmake"

# The host Qt's CMake packages, which give the tools (moc, rcc) a cross build runs.
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
mkdir -p "$work/build"
cd "$work/build"
# No tablet events: the +dfsg tarball lacks the 3rd-party headers they need.
"$work/src/configure" -prefix "$prefix" -release -shared -platform win32-g++ \
    -qt-host-path /usr -nomake examples -nomake tests \
    -no-opengl -no-feature-vulkan -no-dbus -no-feature-tabletevent \
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -no-icu \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$dest/toolchain.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake"
cmake --build . --parallel "$jobs"
cmake --install .
touch "$prefix/.complete"
cd "$dest"
rm -rf "$work"
echo "windows: Qt installed in $prefix"
