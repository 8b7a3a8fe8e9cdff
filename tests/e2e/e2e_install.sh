#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game as a player gets it, installed away from the build:
#   e2e_install.sh tree BUILD_DIR [CONFIG]   cmake --install into a temporary prefix
#   e2e_install.sh deb  BUILD_DIR [CONFIG]   the .deb built by CPack, unpacked with dpkg-deb
# Checks every installed file against what the desktop entry promises, runs the
# installed keeper, and starts the installed game under Xvfb through the entry's
# Exec line. Exits 0 when all checks pass, 1 on the first failure, 77 when the
# X tools (or, for deb, dpkg-deb) are missing.
#
# From CTest's environment: CMAKE, CPACK, QUILLORN_VERSION, QUILLORN_BINDIR,
# QUILLORN_DATADIR, QUILLORN_MANDIR and QUILLORN_ICON_PNGS (1 when the build
# rendered the icon's PNG sizes).
set -u

[ $# -ge 2 ] || { echo "usage: $0 tree|deb BUILD_DIR [CONFIG]" >&2; exit 2; }
MODE=$1
BUILD_DIR=$(cd "$2" 2>/dev/null && pwd) || { echo "FAIL: no build directory $2" >&2; exit 1; }
CONFIG=${3:-}
LOG=$BUILD_DIR/e2e-install-$MODE.log

. "$(dirname "$0")/x_session.sh"

: "${CMAKE:=cmake}" "${CPACK:=cpack}" "${QUILLORN_VERSION:?}" "${QUILLORN_ICON_PNGS:=1}"
: "${QUILLORN_BINDIR:=bin}" "${QUILLORN_DATADIR:=share}" "${QUILLORN_MANDIR:=share/man}"
ICON_SIZES="16 32 48 64 128 256"
# The record the keeper reads back from the example code of its manual.
KEEPER_CODE=95x300.5x38010C090F0C010D180B0808160D180B16080C180A17090C170A080808180F0D1D0D080B000E090F080A
KEEPER_RECORD=$'score: 95\ntime: 300.5\nversion: 3.04\ndate: 2/14/2000\nkeyboard: 75%\ncheck: ok'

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

# The packaging runs in a folder of its own, so the build directory is untouched.
install_deb()
{
    local deb field
    run_bounded 90 "$E2E_TMP/cpack.log" "$CPACK" -G DEB --config "$BUILD_DIR/CPackConfig.cmake" \
        -B "$E2E_TMP/pkg" ${CONFIG:+-C "$CONFIG"} ||
        fail "cpack failed: $(tail -n 3 "$E2E_TMP/cpack.log" | tr '\n' ' ')"
    deb=$(find "$E2E_TMP/pkg" -maxdepth 1 -name '*.deb' | head -n 1)
    [ -n "$deb" ] || fail "cpack made no .deb in $E2E_TMP/pkg"
    pass "cpack made ${deb##*/}"

    [ "$(dpkg-deb -f "$deb" Package)" = quillorn ] || fail "the package is not named quillorn"
    [ "$(dpkg-deb -f "$deb" Version)" = "$QUILLORN_VERSION" ] ||
        fail "package version «$(dpkg-deb -f "$deb" Version)», not «$QUILLORN_VERSION»"
    DEPENDS=$(dpkg-deb -f "$deb" Depends)
    # The game needs Qt Widgets and its fonts; the keeper Qt Core.
    for field in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation; do
        case ", $DEPENDS," in
        *", $field,"* | *", $field "*) ;;
        *) fail "Depends lacks $field: $DEPENDS" ;;
        esac
    done
    pass "Depends: $DEPENDS"

    dpkg-deb -x "$deb" "$E2E_TMP/root" || fail "dpkg-deb -x failed"
    PREFIX=$E2E_TMP/root/usr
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
    [ "$(desktop_key Categories)" = "Game;Education;" ] ||
        fail "Categories is «$(desktop_key Categories)»"
    # Field codes such as %f stand for files a launcher passes; the game takes none.
    exec=$(desktop_key Exec)
    exec=${exec%% *}
    BINDIR=$PREFIX/$QUILLORN_BINDIR
    [ -x "$BINDIR/$exec" ] || fail "Exec names «$exec», which is not in $BINDIR"
    [ "$exec" = "$(desktop_key TryExec)" ] || fail "TryExec «$(desktop_key TryExec)» is not Exec «$exec»"
    EXEC_NAME=$exec
    ICON_NAME=$(desktop_key Icon)
    pass "desktop entry valid; Exec=$exec is $BINDIR/$exec"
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

check_man_pages()
{
    local page file roff warnings
    for page in quillorn quillorn-keeper; do
        file=$PREFIX/$QUILLORN_MANDIR/man6/$page.6.gz
        [ -f "$file" ] || fail "no manual page at $file"
        roff=$E2E_TMP/$page.6
        gzip -dc "$file" >"$roff" || fail "$file is not gzip data"
        grep -q "^\.TH .*Quillorn $QUILLORN_VERSION" "$roff" || fail "$file has no .TH line for version $QUILLORN_VERSION"
        ! grep -q '@[A-Z_]*@' "$roff" || fail "$file keeps an unfilled @SETTING@"
        if command -v groff >/dev/null 2>&1; then
            warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$roff" 2>&1)
            [ -z "$warnings" ] || fail "groff warns on $file: ${warnings//$'\n'/ | }"
        fi
    done
    pass "manual pages quillorn.6.gz and quillorn-keeper.6.gz in $QUILLORN_MANDIR/man6"
}

# Each installed program loads only system libraries, none from the build.
check_linkage()
{
    local prog missing
    for prog in "$BINDIR/quillorn" "$BINDIR/quillorn-keeper"; do
        if command -v ldd >/dev/null 2>&1; then
            missing=$(ldd "$prog" 2>&1 | grep 'not found')
            [ -z "$missing" ] || fail "${prog##*/} misses libraries: $missing"
        fi
        if command -v readelf >/dev/null 2>&1; then
            ! readelf -d "$prog" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qF "$BUILD_DIR" ||
                fail "${prog##*/} searches the build directory for libraries"
        fi
    done
    pass "installed programs find their libraries outside the build"
}

check_keeper()
{
    local out status
    out=$(cd "$E2E_TMP" && timeout 10 "$BINDIR/quillorn-keeper" --help 2>&1)
    status=$?
    [ "$status" -eq 0 ] || fail "installed quillorn-keeper --help exited $status"
    case $out in
    "usage: quillorn-keeper"*) ;;
    *) fail "installed quillorn-keeper --help printed «${out%%$'\n'*}»" ;;
    esac
    out=$(cd "$E2E_TMP" && timeout 10 "$BINDIR/quillorn-keeper" "$KEEPER_CODE" 2>&1)
    status=$?
    if [ "$status" -ne 0 ] || [ "$out" != "$KEEPER_RECORD" ]; then
        fail "installed quillorn-keeper read the example code as (exit $status) ${out//$'\n'/ | }"
    fi
    pass "installed quillorn-keeper: --help exits 0, the example code reads back"
}

# Started by name from the installed bin directory, as a desktop launcher does.
check_game_title()
{
    local found wid
    found=$(PATH="$BINDIR:$PATH" command -v "$EXEC_NAME")
    [ "$found" = "$BINDIR/$EXEC_NAME" ] || fail "«$EXEC_NAME» resolves to «$found», not the installed one"
    start_x_session
    cd "$E2E_TMP" || fail "cannot enter $E2E_TMP"
    start_game "$LOG" env PATH="$BINDIR:$PATH" "$EXEC_NAME"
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
        command -v "$t" >/dev/null 2>&1 || fail "$t is not installed (run scripts/setup.sh)"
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
    check_linkage
    check_keeper
    check_game_title
    printf 'e2e_install %s: all checks passed in %ss on %s\n' "$MODE" $((SECONDS - t0)) "$DISPLAY"
}

main
