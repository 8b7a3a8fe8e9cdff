#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game as a player gets it, installed away from the build:
#   e2e_install.sh tree BUILD_DIR [CONFIG]   cmake --install into a temporary prefix
#   e2e_install.sh deb  BUILD_DIR [CONFIG]   the .debs scripts/build_deb.sh made in
#                                            QUILLORN_DEB_DIR, unpacked with dpkg-deb
# Checks every installed file against what the desktop entry promises, the
# manual pages, the AppStream description and the licence, runs the installed
# keeper, and starts the installed game under Xvfb through the entry's Exec
# line. Exits 0 when all checks pass, 1 on the first failure, 77 when the X
# tools (or, for deb, dpkg-deb) are missing.
#
# From CTest's environment: CMAKE, QUILLORN_VERSION, QUILLORN_BINDIR,
# QUILLORN_GAMEDIR, QUILLORN_DATADIR, QUILLORN_MANDIR, QUILLORN_DOCDIR,
# QUILLORN_ICON_PNGS (1 when the build rendered the icon's PNG sizes),
# QUILLORN_WRITE_CODE (the build's code writer, tests/support/write_code.cpp)
# and, for deb, QUILLORN_DEB_DIR.
set -u

[ $# -ge 2 ] || { echo "usage: $0 tree|deb BUILD_DIR [CONFIG]" >&2; exit 2; }
MODE=$1
BUILD_DIR=$(cd "$2" 2>/dev/null && pwd) || { echo "FAIL: no build directory $2" >&2; exit 1; }
CONFIG=${3:-}
LOG=$BUILD_DIR/e2e-install-$MODE.log

. "$(dirname "$0")/x_session.sh"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)

: "${CMAKE:=cmake}" "${QUILLORN_VERSION:?}" "${QUILLORN_ICON_PNGS:=1}"
: "${QUILLORN_BINDIR:=bin}" "${QUILLORN_DATADIR:=share}" "${QUILLORN_MANDIR:=share/man}"
: "${QUILLORN_GAMEDIR:=$QUILLORN_BINDIR}" "${QUILLORN_DOCDIR:=share/doc/Quillorn}"
METAINFO_ID=org.example.quillorn
# The freedesktop main categories, of which a desktop entry names one.
MAIN_CATEGORIES="AudioVideo Audio Video Development Education Game Graphics Network Office \
Science Settings System Utility"
ICON_SIZES="16 32 48 64 128 256"
# The record the keeper reads back from the example code of its manual, as
# this version writes it.
KEEPER_CODE=$("${QUILLORN_WRITE_CODE:?}" 95 300.5 2/14/2000 75 294174 503861708) ||
    { echo "FAIL: $QUILLORN_WRITE_CODE wrote no code" >&2; exit 1; }
KEEPER_RECORD="score: 95"$'\n'"time: 300.5"$'\n'"version: $QUILLORN_VERSION"$'\n'"date: 2/14/2000"$'\n'"keyboard: 75%"$'\n'"check: ok"

# run_bounded SECONDS LOGFILE COMMAND...: a step that must finish in time.
run_bounded()
{
    local limit=$1 out=$2 status
    shift 2
    timeout "$limit" "$@" >"$out" 2>&1
    status=$?
    [ "$status" -ne 124 ] ||
        fail "${1##*/} did not finish within ${limit}s: $(tail -n 3 "$out" | tr '\n' ' ')"
    return "$status"
}

install_tree()
{
    PREFIX=$E2E_TMP/prefix
    run_bounded 60 "$E2E_TMP/install.log" "$CMAKE" --install "$BUILD_DIR" --prefix "$PREFIX" \
        ${CONFIG:+--config "$CONFIG"} ||
        fail "cmake --install failed: $(tail -n 3 "$E2E_TMP/install.log" | tr '\n' ' ')"
    pass "cmake --install into a temporary prefix"
}

# control_field DEB FIELD: one field of a package's control file.
control_field() { dpkg-deb -f "$1" "$2"; }

# has_relation LIST NAME: whether a Depends-style list names the package NAME.
has_relation()
{
    case ", $1," in
    *", $2,"* | *", $2 "*) return 0 ;;
    esac
    return 1
}

# The game for players in /usr/games, the keeper's reader for the scoreboard
# in a package of its own, in /usr/bin; every package made (debug symbols
# aside) unpacked into one root.
install_deb()
{
    local deb name field depends
    DEB_DIR=${QUILLORN_DEB_DIR:?}
    GAME_DEB=$DEB_DIR/quillorn_${QUILLORN_VERSION}_$(dpkg --print-architecture).deb
    KEEPER_DEB=$DEB_DIR/quillorn-keeper_${QUILLORN_VERSION}_$(dpkg --print-architecture).deb
    [ -f "$GAME_DEB" ] || fail "no package $GAME_DEB (built by the deb_build test)"
    [ -f "$KEEPER_DEB" ] || fail "no package $KEEPER_DEB (built by the deb_build test)"
    PACKAGES=""
    for deb in "$DEB_DIR"/*.deb; do
        name=${deb##*/}
        name=${name%%_*}
        case $name in *-dbgsym) continue ;; esac
        PACKAGES="$PACKAGES $name"
        [ "$(control_field "$deb" Package)" = "$name" ] || fail "${deb##*/} is not the package $name"
        [ "$(control_field "$deb" Version)" = "$QUILLORN_VERSION" ] ||
            fail "${deb##*/} has version «$(control_field "$deb" Version)», not «$QUILLORN_VERSION»"
        dpkg-deb -x "$deb" "$E2E_TMP/root" || fail "dpkg-deb -x $deb failed"
    done
    [ "$(control_field "$GAME_DEB" Section)" = games ] ||
        fail "quillorn is in section «$(control_field "$GAME_DEB" Section)», not games"
    depends=$(control_field "$GAME_DEB" Depends)
    # The game needs Qt Widgets and its fonts; the keeper Qt Core.
    for field in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation; do
        has_relation "$depends" "$field" || fail "quillorn's Depends lacks $field: $depends"
    done
    has_relation "$(control_field "$GAME_DEB" Recommends)" qt6-wayland ||
        fail "quillorn does not recommend qt6-wayland: $(control_field "$GAME_DEB" Recommends)"
    has_relation "$(control_field "$KEEPER_DEB" Depends)" libqt6core6 ||
        fail "quillorn-keeper's Depends lacks libqt6core6: $(control_field "$KEEPER_DEB" Depends)"
    pass "packages$PACKAGES, version $QUILLORN_VERSION; the game depends on $depends"
    PREFIX=$E2E_TMP/root/usr
    # Where Debian's layout puts things, whatever this build's cache says.
    QUILLORN_BINDIR=bin QUILLORN_GAMEDIR=games QUILLORN_DATADIR=share QUILLORN_MANDIR=share/man
    pass "unpacked into a temporary root"
}

# desktop_key KEY: the value of KEY in the [Desktop Entry] group.
desktop_key()
{
    awk -F= -v key="$1" '
        /^\[/ { group = $0; next }
        group == "[Desktop Entry]" && $1 == key { sub(/^[^=]*=/, ""); print; exit }
    ' "$DESKTOP"
}

# png_size FILE: WIDTHxHEIGHT from the PNG header, or nothing if it is not a PNG.
png_size()
{
    local magic w h
    magic=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [ "$magic" = 89504e470d0a1a0a ] || return 1
    w=$(od -An -tu4 --endian=big -j16 -N4 "$1" | tr -d ' ')
    h=$(od -An -tu4 --endian=big -j20 -N4 "$1" | tr -d ' ')
    printf '%sx%s\n' "$w" "$h"
}

check_desktop_entry()
{
    local out key exec
    DESKTOP=$PREFIX/$QUILLORN_DATADIR/applications/quillorn.desktop
    [ -f "$DESKTOP" ] || fail "no desktop entry at $DESKTOP"
    out=$(desktop-file-validate "$DESKTOP" 2>&1) || fail "desktop-file-validate: ${out//$'\n'/ | }"
    case $out in
    *error:* | *warning:*) fail "desktop-file-validate: ${out//$'\n'/ | }" ;;
    esac
    for key in Name Comment Icon Exec; do
        [ -n "$(desktop_key "$key")" ] || fail "the desktop entry has no $key"
    done
    # Menus file an entry under each main category it names: one, the games.
    mains=""
    for key in $(desktop_key Categories | tr ';' ' '); do
        case " $MAIN_CATEGORIES " in *" $key "*) mains="$mains$key;" ;; esac
    done
    [ "$mains" = "Game;" ] || fail "main categories «$mains» in «$(desktop_key Categories)», not Game alone"
    # Field codes such as %f stand for files a launcher passes; the game takes none.
    exec=$(desktop_key Exec)
    exec=${exec%% *}
    BINDIR=$PREFIX/$QUILLORN_BINDIR
    GAMEDIR=$PREFIX/$QUILLORN_GAMEDIR
    [ -x "$GAMEDIR/$exec" ] || fail "Exec names «$exec», which is not in $GAMEDIR"
    [ "$exec" = "$(desktop_key TryExec)" ] || fail "TryExec «$(desktop_key TryExec)» is not Exec «$exec»"
    EXEC_NAME=$exec
    ICON_NAME=$(desktop_key Icon)
    # A menu in the player's language shows what the game is in it.
    local language
    for language in $QUILLORN_LANGUAGES; do
        for key in "GenericName[$language]" "Comment[$language]"; do
            [ -n "$(desktop_key "$key")" ] || fail "the desktop entry has no $key"
        done
    done
    pass "desktop entry valid, one main category; Exec=$exec is $GAMEDIR/$exec; in $QUILLORN_LANGUAGES too"
}

check_icons()
{
    local hicolor=$PREFIX/$QUILLORN_DATADIR/icons/hicolor size file got red blue
    file=$hicolor/scalable/apps/$ICON_NAME.svg
    [ -f "$file" ] || fail "no scalable icon at $file"
    grep -q '<svg' "$file" || fail "$file is not an SVG"
    if [ "$QUILLORN_ICON_PNGS" != 1 ]; then
        pass "icon $ICON_NAME: SVG only (this build has no Qt Svg to render PNG sizes)"
        return
    fi
    for size in $ICON_SIZES; do
        file=$hicolor/${size}x${size}/apps/$ICON_NAME.png
        [ -f "$file" ] || fail "no ${size}x${size} icon at $file"
        got=$(png_size "$file") || fail "$file is not a PNG"
        [ "$got" = "${size}x${size}" ] || fail "$file measures $got, not ${size}x${size}"
        # A renderer that draws nothing still writes a PNG of the right size:
        # the red bit's face on the left, the blue one's on the right, clear corners.
        red="$((size * 3 / 32)),$((size * 6 / 32))"
        blue="$((size * 19 / 32)),$((size * 6 / 32))"
        got=$(convert "$file" -format "%[hex:p{$red}] %[hex:p{$blue}] %[hex:p{0,0}]" info: 2>&1)
        [ "$got" = "FF0000FF 0000FFFF 00000000" ] ||
            fail "$file shows «$got» where the red face, the blue face and a clear corner belong"
    done
    pass "icon $ICON_NAME: scalable SVG and PNG at $ICON_SIZES, red and blue bits drawn"
}

# The game's page in section 6 (games), the keeper's in 1 (user commands).
check_man_pages()
{
    local entry page section file roff warnings
    for entry in quillorn:6 quillorn-keeper:1; do
        page=${entry%:*}
        section=${entry#*:}
        file=$PREFIX/$QUILLORN_MANDIR/man$section/$page.$section.gz
        [ -f "$file" ] || fail "no manual page at $file"
        roff=$E2E_TMP/$page.$section
        gzip -dc "$file" >"$roff" || fail "$file is not gzip data"
        grep -q "^\.TH [^ ]* $section .*Quillorn $QUILLORN_VERSION" "$roff" ||
            fail "$file has no .TH line for section $section, version $QUILLORN_VERSION"
        ! grep -q '@[A-Z_]*@' "$roff" || fail "$file keeps an unfilled @SETTING@"
        if command -v groff >/dev/null 2>&1; then
            warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$roff" 2>&1)
            [ -z "$warnings" ] || fail "groff warns on $file: ${warnings//$'\n'/ | }"
        fi
    done
    pass "manual pages man6/quillorn.6.gz and man1/quillorn-keeper.1.gz in $QUILLORN_MANDIR"
}

# What software centres read: valid, naming the installed desktop entry, the
# screenshot, and this version as the newest release.
check_metainfo()
{
    local file out launchable release
    file=$PREFIX/$QUILLORN_DATADIR/metainfo/$METAINFO_ID.metainfo.xml
    [ -f "$file" ] || fail "no AppStream description at $file"
    command -v appstreamcli >/dev/null 2>&1 || fail "appstreamcli is not installed (run scripts/setup.sh test)"
    out=$(appstreamcli validate --no-net --pedantic --no-color "$file" 2>&1) ||
        fail "appstreamcli validate: ${out//$'\n'/ | }"
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$file")
    [ "$launchable" = "${DESKTOP##*/}" ] || fail "$file launches «$launchable», not ${DESKTOP##*/}"
    grep -q '<screenshot type="default">' "$file" || fail "$file shows no default screenshot"
    release=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$file" | head -n 1)
    [ "$release" = "$QUILLORN_VERSION" ] || fail "$file's newest release is «$release», not $QUILLORN_VERSION"
    local language
    for language in $QUILLORN_LANGUAGES; do
        grep -q "<summary xml:lang=\"$language\">" "$file" || fail "$file has no summary in $language"
    done
    pass "AppStream $METAINFO_ID validates, launches ${DESKTOP##*/}, release $release, summary in $QUILLORN_LANGUAGES too"
}

# licence_grant FILE: the licence from "Permission is hereby granted" on, one
# line each, as LICENSE has it and as debian/copyright indents it.
licence_grant()
{
    sed -n '/^ *Permission is hereby granted/,$p' "$1" | sed -e 's/^ //' -e 's/^\.$//'
}

# The licence travels with what is installed: LICENSE in the tree's doc folder,
# and in each package a machine-readable copyright file and the changelog.
check_licence()
{
    local pkg dir file
    if [ "$MODE" = tree ]; then
        file=$PREFIX/$QUILLORN_DOCDIR/LICENSE
        cmp -s "$file" "$SOURCE_DIR/LICENSE" || fail "$file is missing or not the LICENSE of the source"
        pass "LICENSE installed in $QUILLORN_DOCDIR"
        return
    fi
    for pkg in $PACKAGES; do
        dir=$PREFIX/share/doc/$pkg
        file=$dir/copyright
        [ -f "$file" ] || fail "no copyright file at $file"
        head -n 1 "$file" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
            fail "$file is not in the machine-readable format"
        grep -qx 'Copyright: 2026 The Quillorn developers' "$file" || fail "$file names no copyright holder"
        [ "$(licence_grant "$file")" = "$(licence_grant "$SOURCE_DIR/LICENSE")" ] ||
            fail "$file's licence text differs from LICENSE"
        [ -f "$dir/changelog.gz" ] || fail "no compressed changelog in $dir"
        gzip -dc "$dir/changelog.gz" | head -n 1 | grep -q "^quillorn ($QUILLORN_VERSION)" ||
            fail "$dir/changelog.gz does not begin with version $QUILLORN_VERSION"
    done
    pass "each of$PACKAGES carries its copyright (the LICENSE text) and changelog.gz"
}

# Each installed program loads only system libraries and searches no folder
# of its own for them; the packaged ones are stripped and hardened.
check_linkage()
{
    local prog missing dynamic
    for prog in "$GAMEDIR/quillorn" "$BINDIR/quillorn-keeper"; do
        if command -v ldd >/dev/null 2>&1; then
            missing=$(ldd "$prog" 2>&1 | grep 'not found')
            [ -z "$missing" ] || fail "${prog##*/} misses libraries: $missing"
        fi
        command -v readelf >/dev/null 2>&1 || continue
        dynamic=$(readelf -d "$prog" 2>/dev/null)
        ! grep -qE 'R(UN)?PATH' <<<"$dynamic" ||
            fail "${prog##*/} has a library search path: $(grep -E 'R(UN)?PATH' <<<"$dynamic")"
        [ "$MODE" = deb ] || continue
        ! readelf -S "$prog" | grep -q '\.symtab' || fail "${prog##*/} is not stripped"
        grep -q 'BIND_NOW' <<<"$dynamic" || fail "${prog##*/} is not linked with -z now"
        grep -q 'Flags:.*PIE' <<<"$dynamic" || fail "${prog##*/} is not a position-independent executable"
        readelf -lW "$prog" | grep -q GNU_RELRO || fail "${prog##*/} has no read-only relocations"
    done
    if [ "$MODE" = deb ]; then
        pass "installed programs need no search path of their own; stripped, PIE, relro, bind now"
        check_build_flags
    else
        pass "installed programs need no search path of their own"
    fi
}

# Every compiler call of the package build carried Debian's flags, the
# fortified functions and the stack protector among them.
check_build_flags()
{
    local log=$DEB_DIR/build.log flags flag calls
    [ -f "$log" ] || fail "no package build log at $log"
    flags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
    flags="$flags $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)"
    calls=$(grep -E '/c\+\+ .* -c ' "$log")
    [ -n "$calls" ] || fail "$log shows no compiler call"
    for flag in $flags; do
        case $flag in -ffile-prefix-map=*) continue ;; esac
        ! grep -vqF -- " $flag " <<<"$calls" || fail "a compiler call of the package build lacks $flag"
    done
    pass "the package build compiled all $(wc -l <<<"$calls") files with dpkg-buildflags' flags"
}

check_keeper()
{
    local out status
    out=$(cd "$E2E_TMP" && timeout 60 "$BINDIR/quillorn-keeper" --help 2>&1)
    status=$?
    [ "$status" -eq 0 ] || fail "installed quillorn-keeper --help exited $status"
    case $out in
    "usage: quillorn-keeper"*) ;;
    *) fail "installed quillorn-keeper --help printed «${out%%$'\n'*}»" ;;
    esac
    out=$(cd "$E2E_TMP" && timeout 60 "$BINDIR/quillorn-keeper" "$KEEPER_CODE" 2>&1)
    status=$?
    if [ "$status" -ne 0 ] || [ "$out" != "$KEEPER_RECORD" ]; then
        fail "installed quillorn-keeper read the example code as (exit $status) ${out//$'\n'/ | }"
    fi
    pass "installed quillorn-keeper: --help exits 0, the example code reads back"
}

# Started by name from the installed games directory, as a desktop launcher does.
check_game_title()
{
    local found wid
    found=$(PATH="$GAMEDIR:$PATH" command -v "$EXEC_NAME")
    [ "$found" = "$GAMEDIR/$EXEC_NAME" ] || fail "«$EXEC_NAME» resolves to «$found», not the installed one"
    start_x_session
    cd "$E2E_TMP" || fail "cannot enter $E2E_TMP"
    start_game "$LOG" env PATH="$GAMEDIR:$PATH" "$EXEC_NAME"
    wid=$(wait_for_window "Quillorn") || exit 1
    pass "the installed game opens its title window «Quillorn»"
    close_window "$wid"
    wait_game_exit 10
    [ "$GAME_STATUS" -eq 0 ] || fail "closing the title window ended the game with status $GAME_STATUS"
    pass "closing it ends the game with status 0"
}

main()
{
    local t0=$SECONDS
    e2e_require_tools
    local t
    for t in desktop-file-validate convert; do
        command -v "$t" >/dev/null 2>&1 || fail "$t is not installed (run scripts/setup.sh test)"
    done
    case $MODE in
    tree) install_tree ;;
    deb)
        command -v dpkg-deb >/dev/null 2>&1 || skip "dpkg-deb is not installed: not a Debian-like system"
        install_deb
        ;;
    *) fail "unknown mode $MODE (tree or deb)" ;;
    esac
    check_desktop_entry
    check_icons
    check_man_pages
    check_metainfo
    check_licence
    check_linkage
    check_keeper
    check_game_title
    printf 'e2e_install %s: all checks passed in %ss on %s\n' "$MODE" $((SECONDS - t0)) "$DISPLAY"
}

main
