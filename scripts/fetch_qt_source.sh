#!/bin/sh
# SPDX-License-Identifier: MIT
# Fetches Debian's source package of the host's Qt (qt6-base, at the installed
# qt6-base-dev's version) and unpacks it into WORK/src, for the cross builds
# of Qt (scripts/windows/build_qt.sh, scripts/web/build_qt.sh).
#   fetch_qt_source.sh WORK
# The archive is whichever the machine's own apt sources name: their entries,
# turned into source entries, go into a private apt setup in WORK/apt, so the
# machine's configuration and package lists stay untouched. apt checks every
# file against the archive's signed index, with the keys the entries name.
set -eu
[ $# -eq 1 ] || { echo "usage: $0 WORK" >&2; exit 2; }
work=$1
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
apt="$work/apt"
mkdir -p "$apt/lists/partial" "$apt/sources" "$apt/cache/archives/partial"

# Where this machine's apt reads its sources (normally /etc/apt/sources.list
# and /etc/apt/sources.list.d/).
list="" parts=""
eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"

# One-line entries (sources.list, *.list): every deb or deb-src line, options
# and all, as a deb-src line.
set --
[ -f "$list" ] && set -- "$list"
for f in "$parts"*.list; do [ -f "$f" ] && set -- "$@" "$f"; done
if [ $# -gt 0 ]; then
    awk '{ sub(/#.*/, "") }
         $1 == "deb" || $1 == "deb-src" { $1 = "deb-src"; if (!seen[$0]++) print }' \
        "$@" >"$apt/sources/qt-src.list"
fi

# deb822 stanzas (*.sources): every enabled stanza of binary or source
# packages, with its URIs, suites, components and keys, as a source stanza.
set --
for f in "$parts"*.sources; do [ -f "$f" ] && set -- "$@" "$f"; done
if [ $# -gt 0 ]; then
    awk 'function flush() {
             if (n && types ~ /(^|[ \t])deb(-src)?([ \t]|$)/ && tolower(enabled) != "no") {
                 print "Types: deb-src"
                 for (i = 1; i <= n; i++) print field[i]
                 print ""
             }
             n = 0; types = ""; enabled = ""; skip = 0
         }
         FNR == 1 { flush() }
         /^#/ { next }
         /^[ \t]*$/ { flush(); next }
         /^[ \t]/ { if (!skip) field[++n] = $0; next }
         {
             name = tolower($0); sub(/:.*/, "", name)
             value = $0; sub(/^[^:]*:[ \t]*/, "", value)
             skip = (name == "types")
             if (skip) { types = value; next }
             if (name == "enabled") enabled = value
             field[++n] = $0
         }
         END { flush() }' "$@" >"$apt/sources/qt-src.sources"
fi

if ! grep -qs . "$apt/sources/qt-src.list" "$apt/sources/qt-src.sources"; then
    echo "fetch_qt_source: no deb entries in $list or $parts*.list, *.sources" >&2
    exit 1
fi

echo "fetch_qt_source: qt6-base $version from the archives in this machine's apt sources"
set -- -o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$apt/sources" \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
apt-get "$@" -qq update
(cd "$work" && apt-get "$@" -qq source --download-only "qt6-base=$version")
rm -rf "$work/src"
(cd "$work" && dpkg-source -q -x qt6-base_*.dsc src >/dev/null)
