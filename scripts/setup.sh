#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build, the game and the tests need.
# Idempotent: asks apt only for what is not installed yet.
set -eu

PACKAGES="cmake ninja-build g++ make qt6-base-dev qt6-base-dev-tools libgl-dev \
fonts-liberation xvfb xauth x11-utils xdotool openbox imagemagick \
qt6-svg-dev desktop-file-utils dpkg-dev file libbenchmark-dev \
dbus-daemon at-spi2-core python3-pyatspi"

# Extra packages for one target only (the fuzzer's clang, say) come as arguments.
PACKAGES="$PACKAGES $*"

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    cat >&2 <<EOF
setup: not a Debian-like system, so nothing is installed here. Install yourself:
  to build:   CMake 3.21 or later, Ninja, a C++20 compiler (GCC, Clang or MSVC),
              Qt 6.2 or later with Core, Gui, Widgets, Svg and Test
  to play:    the Liberation fonts (the windows are laid out for Arial's metrics)
  to test:    on X11 systems, Xvfb, xauth, xdpyinfo, xprop, xwininfo, xdotool,
              openbox, ImageMagick and desktop-file-utils (the end-to-end tests
              skip without Xvfb; Windows and macOS run the others), and for the
              screen-reader test a D-Bus daemon, AT-SPI 2 and its Python bindings
EOF
    [ -z "$*" ] || echo "  and for this target: $*" >&2
    exit 0
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "setup: installing$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
