#!/bin/sh
# SPDX-License-Identifier: MIT
# make package-web: the Debian package quillorn-web, holding the page that
# make web built, made with debhelper from a staged copy:
#   build_deb.sh WEB_BUILD_DIR OUT_DIR
# Prints the path of the .deb.
set -eu

[ $# -eq 2 ] || { echo "usage: $0 WEB_BUILD_DIR OUT_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
web=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
stage=$out/source

# The page and the files it names: the loader, service worker and manifest
# under their own names, the rest under names carrying their hash.
files="quillorn.html quillorn_page.js quillorn_sw.js quillorn.webmanifest"
for f in $files; do
    [ -f "$web/$f" ] ||
        { echo "build_deb: $web/$f is missing (make web builds it)" >&2; exit 1; }
done
named=$(grep -o '[a-z_0-9-]*\.[0-9a-f]\{10\}\.[a-z]*' "$web/quillorn.html" "$web/quillorn.webmanifest" |
    cut -d: -f2 | sort -u)
for f in $named; do
    [ -f "$web/$f" ] || { echo "build_deb: $web/$f, which the page names, is missing" >&2; exit 1; }
done
files="$files $named"

rm -rf "$stage"
mkdir -p "$stage/site"
cp -r "$here/debian" "$stage/debian"
# The version and its history are the game's own.
sed '1s/^quillorn /quillorn-web /' "$root/debian/changelog" > "$stage/debian/changelog"
for f in $files; do
    for copy in "$web/$f" "$web/$f.gz" "$web/$f.br"; do
        [ ! -f "$copy" ] || cp "$copy" "$stage/site/"
    done
done
chmod 644 "$stage"/site/*

rm -f "$out"/quillorn-web_*.deb "$out"/quillorn-web_*.changes "$out"/quillorn-web_*.buildinfo
# dpkg-buildpackage leaves its outputs beside the staged tree, in OUT_DIR.
(cd "$stage" && dpkg-buildpackage -b -us -uc >"$out/build.log" 2>&1) || {
    tail -n 30 "$out/build.log" >&2
    echo "build_deb: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
    exit 1
}
ls "$out"/quillorn-web_*.deb
