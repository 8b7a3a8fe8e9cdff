#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the Wine prefix the Windows tests run in, afresh, with an Arial-metric
# font, or stops its Wine server when the tests are done:
#   wine_prefix.sh PREFIX WINE        (make)
#   wine_prefix.sh --stop PREFIX WINE
set -eu
if [ "${1:-}" = --stop ]; then
    export WINEPREFIX="$2"
    # Only this prefix's server, and the programs it still runs.
    "$(dirname "$3")/wineserver" -k 2>/dev/null || true
    exit 0
fi
[ $# -eq 2 ] || { echo "usage: $0 PREFIX WINE | --stop PREFIX WINE" >&2; exit 2; }
export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$2
here=$(cd "$(dirname "$0")" && pwd)
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=wineserver

if [ -d "$WINEPREFIX" ]; then
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
fi
unset DISPLAY WAYLAND_DISPLAY
"$wine" wineboot --init >/dev/null 2>&1
timeout 120 "$wineserver" -w || { echo "wine_prefix: the Wine server did not finish within 120 s" >&2; exit 1; }

# Wine has no Arial, and matched the name to a serif face: the windows are laid
# out for Arial's metrics, which Liberation Sans shares.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
liberation=/usr/share/fonts/truetype/liberation
mkdir -p "$fonts"
# Debian's Python, which has Debian's fonttools, even where another comes first.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
for pair in Regular:arial Bold:arialbd Italic:ariali BoldItalic:arialbi; do
    "$python" "$here/arial_font.py" "$liberation/LiberationSans-${pair%%:*}.ttf" "$fonts/${pair#*:}.ttf"
done
echo "wine prefix ready: $WINEPREFIX"
