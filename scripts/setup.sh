#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages a goal needs, by group:
#   setup.sh                  building and playing (what `make run` needs)
#   setup.sh test             that, and everything `make test` needs
#   setup.sh package          that, and the tools that make the .deb
#   setup.sh build clang ...  any other word is one more package (`make fuzz`)
# Idempotent: asks apt only for what is not installed yet.
set -eu

# Building and playing. The windows are laid out for Arial's metrics, which
# Liberation Sans shares; fc-match finds it when the title picture is baked.
# The scoreboard is on Boost's Beast and Asio, headers only, and checks
# display names against ICU's Unicode properties, and reads the senders of
# imported mails with GMime; libpq reads a PostgreSQL address.
BUILD_PACKAGES="cmake ninja-build g++ make qt6-base-dev qt6-base-dev-tools libgl-dev \
qt6-svg-dev fonts-liberation fontconfig qt6-wayland \
libboost1.81-dev libqt6sql6-sqlite libsqlite3-dev qt6-l10n-tools qt6-tools-dev qt6-translations-l10n \
libicu-dev libgmime-3.0-dev libpq-dev"

# Making the .deb (`make package`).
# dpkg-buildpackage insists on build-essential besides the Build-Depends.
PACKAGE_PACKAGES="dpkg-dev debhelper build-essential"

# Test-only packages: what `make test` needs beyond building and packaging.
# Add a test's servers, browsers, window managers and tools here.
TEST_PACKAGES="xvfb xauth x11-utils xdotool openbox imagemagick desktop-file-utils \
libbenchmark-dev dbus-daemon at-spi2-core python3-pyatspi orca lintian appstream \
x11-xkb-utils xkb-data fonts-dejavu-core xfwm4 i3 wmctrl weston \
postgresql libqt6sql6-psql patroni etcd-server python3-etcd nginx-light chromium chromium-driver \
python3-selenium clang-format-14 shellcheck"

PACKAGES=$BUILD_PACKAGES
EXTRA=""
for word in "$@"; do
    case $word in
    build) ;;
    package) PACKAGES="$PACKAGES $PACKAGE_PACKAGES" ;;
    test) PACKAGES="$PACKAGES $PACKAGE_PACKAGES $TEST_PACKAGES" ;;
    *) EXTRA="$EXTRA $word" ;;
    esac
done
PACKAGES="$PACKAGES $EXTRA"

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    cat >&2 <<EOT
setup: not a Debian-like system, so nothing is installed here. Install yourself:
  to build:   CMake 3.21 or later, Ninja, a C++20 compiler (GCC, Clang or MSVC),
              Qt 6.3 or later with Core, Gui, Widgets, Network, Sql (SQLite
              driver), Svg and Test, Qt Linguist's tools (the translations),
              Boost 1.81 or later (the headers of Beast and Asio), ICU, GMime 3, libpq, and the
              Liberation Sans font (the title picture is drawn with it at build time)
  to play:    the Liberation fonts (the windows are laid out for Arial's metrics);
              Qt's own translations put its buttons in the player's language
  to test:    on X11 systems, Xvfb, xauth, xdpyinfo, xprop, xwininfo, xdotool,
              openbox, xfwm4, i3, wmctrl, weston, Qt's Wayland plug-in,
              ImageMagick and desktop-file-utils (the end-to-end tests
              skip without Xvfb; Windows and macOS run the others), and for the
              screen-reader tests a D-Bus daemon, AT-SPI 2 and its Python bindings
              and Orca;
              the keyboard-layout test also needs setxkbmap and the XKB data;
              for the scoreboard's tests PostgreSQL with Qt's driver for it,
              Patroni and etcd, Chromium, its WebDriver and Python's Selenium;
              clang-format 14 and ShellCheck for the source and shell checks
EOT
    [ -z "$EXTRA" ] || echo "  and for this target:$EXTRA" >&2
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
apt_get() { $SUDO apt-get -o DPkg::Lock::Timeout=600 "$@"; }
apt_get update -qq || true
# shellcheck disable=SC2086 # one word per package
apt_get install -y -qq --no-install-recommends $missing
