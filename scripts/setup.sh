#!/bin/sh
# Installs the Debian packages the build, the game and the tests need.
# Idempotent: asks apt only for what is not installed yet.
set -eu

PACKAGES="cmake ninja-build g++ make qt6-base-dev qt6-base-dev-tools libgl-dev \
fonts-liberation xvfb xauth x11-utils xdotool openbox imagemagick"

# Extra packages for one target only (the fuzzer's clang, say) come as arguments.
PACKAGES="$PACKAGES $*"

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "setup: not a Debian-like system; install CMake, Ninja, a C++20 compiler and Qt 6 (Widgets, Test) yourself." >&2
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
