#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds Qt (qtbase only) for 64-bit Windows once, from Debian's source package
# of the host's Qt version, into the cache directory scripts/windows/qt_cache.sh
# names. Does nothing when that Qt is already complete. JOBS sets parallelism.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dest=$("$here/qt_cache.sh")
prefix="$dest/qt"
[ -f "$prefix/.complete" ] && exit 0

jobs=${JOBS:-$(nproc)}
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
work="$dest/work"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/sources"
echo "windows: building Qt $version for Windows in $dest (once; about 10-40 minutes)"

# The source comes through apt, but from a sources list of our own so the
# machine's apt configuration and package lists stay untouched. apt checks
# every file against the archive's signed index (the keyring named below).
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat > "$work/apt/sources/qt-src.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
apt_opts="-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts=$work/apt/sources \
-o Dir::State::Lists=$work/apt/lists -o Dir::Cache=$work/apt/cache"
mkdir -p "$work/apt/cache/archives/partial"
# shellcheck disable=SC2086
apt-get $apt_opts -qq update
# shellcheck disable=SC2086
(cd "$work" && apt-get $apt_opts -qq source --download-only "qt6-base=$version")
(cd "$work" && dpkg-source -q -x qt6-base_*.dsc src >/dev/null)

# Qt records the toolchain file's path, so it is kept beside the installed Qt.
mkdir -p "$prefix"
cp "$root/cmake/windows/mingw-w64-x86_64.cmake" "$dest/toolchain.cmake"

mkdir -p "$work/build"
cd "$work/build"
# No tablet events: the +dfsg tarball lacks the 3rd-party headers they need.
"$work/src/configure" -prefix "$prefix" -release -shared -platform win32-g++ \
    -qt-host-path /usr -nomake examples -nomake tests \
    -no-opengl -no-feature-vulkan -no-dbus -no-feature-tabletevent \
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -no-icu \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$dest/toolchain.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
cmake --build . --parallel "$jobs"
cmake --install .
touch "$prefix/.complete"
cd "$dest"
rm -rf "$work"
echo "windows: Qt installed in $prefix"
