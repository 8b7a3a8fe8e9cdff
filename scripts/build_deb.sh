#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian packages with debhelper from a copy of the source tree, so
# that the tree itself stays clean and every output lands in OUT_DIR:
#   build_deb.sh OUT_DIR [JOBS]
# Prints the path of each .deb made. The same packages come from
# `dpkg-buildpackage -b -us -uc` in the tree, with the outputs in its parent.
set -eu

[ $# -ge 1 ] || { echo "usage: $0 OUT_DIR [JOBS]" >&2; exit 2; }
SRC=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
OUT=$(cd "$1" && pwd)
JOBS=${2:-$(nproc 2>/dev/null || echo 2)}
STAGE=$OUT/source

# 77, the tests' skip status, where this is no Debian system at all.
command -v dpkg >/dev/null 2>&1 || { echo "build_deb: not a Debian-like system" >&2; exit 77; }
for tool in dpkg-buildpackage dh; do
    command -v "$tool" >/dev/null 2>&1 ||
        { echo "build_deb: $tool is missing (scripts/setup.sh package installs it)" >&2; exit 1; }
done

# The tracked and new files, without build output; outside git, all but the
# build folders (those holding a CMakeCache.txt).
rm -rf "$STAGE"
mkdir -p "$STAGE"
if git -C "$SRC" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # shellcheck disable=SC2016 # $f is the inner shell's
    git -C "$SRC" ls-files -z --cached --others --exclude-standard |
        (cd "$SRC" && xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) |
        tar -C "$SRC" --null -T - -cf - | tar -C "$STAGE" -xf -
else
    tar -C "$SRC" --exclude=.git --exclude-tag-all=CMakeCache.txt -cf - . | tar -C "$STAGE" -xf -
fi

rm -f "$OUT"/*.deb "$OUT"/*.ddeb "$OUT"/*.changes "$OUT"/*.buildinfo
(
    cd "$STAGE"
    DEB_BUILD_OPTIONS="parallel=$JOBS${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
        dpkg-buildpackage -b -us -uc
) >"$OUT/build.log" 2>&1 || {
    tail -n 30 "$OUT/build.log" >&2
    echo "build_deb: dpkg-buildpackage failed; the whole log is $OUT/build.log" >&2
    exit 1
}
ls "$OUT"/*.deb
