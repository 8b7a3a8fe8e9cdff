#!/bin/sh
# SPDX-License-Identifier: MIT
# Lintian on every .deb in DEB_DIR at its pedantic level, informational tags
# included: exits 1 on any tag the package does not override with a reason
# (debian/<package>.lintian-overrides), 77 where this is no Debian system.
#   lint_deb.sh DEB_DIR
set -u

[ $# -eq 1 ] || { echo "usage: $0 DEB_DIR" >&2; exit 2; }
command -v dpkg >/dev/null 2>&1 || { echo "SKIP: not a Debian-like system"; exit 77; }
command -v lintian >/dev/null 2>&1 ||
    { echo "FAIL: lintian is not installed (run scripts/setup.sh test)"; exit 1; }
set -- "$1"/*.deb
[ -f "$1" ] || { echo "FAIL: no .deb in ${1%/*} (built by the deb_build test)"; exit 1; }

out=$(lintian --pedantic --display-info --tag-display-limit 0 "$@" 2>&1)
status=$?
printf '%s\n' "$out"
tags=$(printf '%s\n' "$out" | grep -E '^[EWIP]: ')
if [ -n "$tags" ]; then
    echo "FAIL: lintian tags on $(printf '%s\n' "$tags" | wc -l) lines; fix them or override them with a reason"
    exit 1
fi
# Status 2 is lintian failing to run, not a tag.
if [ "$status" -gt 1 ]; then
    echo "FAIL: lintian exited $status"
    exit 1
fi
names=""
for deb; do names="$names ${deb##*/}"; done
echo "PASS: lintian --pedantic --display-info finds nothing in:$names"
