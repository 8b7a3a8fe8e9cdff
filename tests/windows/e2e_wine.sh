#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer and the installed game under Wine, in a private X session:
#   e2e_wine.sh BUILD_DIR WINE PREFIX
# Installs BUILD_DIR/quillorn-VERSION-setup.exe silently into the Wine prefix
# PREFIX, starts the installed game on the real windows platform plug-in,
# plays a round with the mouse and the keys, lets the next one run out while
# minimized, closes it, and uninstalls.
# First the fonts suite on that plug-in, where Wine's GDI matches Arial.
# Leaves BUILD_DIR/e2e-wine-title.png and e2e-wine-main.png. The tests' own
# Wine server is stopped before and after, so the game meets ours.
set -u

[ $# -eq 3 ] || { echo "usage: $0 BUILD_DIR WINE PREFIX" >&2; exit 2; }
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "FAIL: no build directory $1" >&2; exit 1; }
WINE=$2
export WINEPREFIX=$3 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINESERVER=$(dirname "$WINE")/wineserver
LOG=$BUILD_DIR/e2e-wine.log
: "${QUILLORN_VERSION:?}" "${OBJDUMP:=x86_64-w64-mingw32-objdump}" "${FONTS_TEST:?}"
INSTALLER=$BUILD_DIR/quillorn-$QUILLORN_VERSION-setup.exe

# shellcheck source=tests/e2e/x_session.sh
. "$(dirname "$0")/../e2e/x_session.sh"

# Wine starts its first program in a few seconds on a loaded machine.
E2E_TIMEOUT=${E2E_TIMEOUT_WINE:-30}
INSTDIR="$WINEPREFIX/drive_c/Program Files/Quillorn"
MENU_LINK="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillorn/Quillorn.lnk"
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillorn'

CAPTION_TITLE="Quillorn"
SIZE_TITLE=407x225
CAPTION_IDLE=${QUILLORN_CAPTION:?"the main window's caption, which CTest passes"}
CAPTION_ROUND1="Score: 0, Now playing round: 1"
CAPTION_LOST="Score: 0"
SIZE_COLLAPSED=337x182
SIZE_EXPANDED=337x393
START_X=$((9 + 65 / 2))
START_Y=$((128 + 25 / 2))

stop_wine() { "$WINESERVER" -k 2>/dev/null || true; }
trap 'stop_wine; e2e_cleanup' EXIT

# wine_bounded SECONDS LOGFILE ARGS...: one Wine program that must end in time.
wine_bounded()
{
    local limit=$1 out=$2 status
    shift 2
    timeout "$limit" "$WINE" "$@" >"$out" 2>&1
    status=$?
    [ "$status" -ne 124 ] || fail "wine $* did not finish within ${limit}s"
    return "$status"
}

# exe_resources EXE: "type ID" per resource type the program carries, and
# "icon" per image of its icon (type 3).
exe_resources()
{
    "$OBJDUMP" -p "$1" | awk '
        /Resource Directory section/ { r = 1 }
        r && /^[0-9a-f]+   Entry: ID:/ { t = $4; sub(",", "", t); print "type " t }
        r && t == "0x000003" && /^[0-9a-f]+     Entry: ID:/ { print "icon" }'
}

# Icon images, group icon and version information, with the version's text.
check_resources()
{
    local exe=$1 res images
    res=$(exe_resources "$exe") || fail "cannot read the resources of $exe"
    images=$(od -An -tu2 -j4 -N2 "$BUILD_DIR/quillorn.ico" | tr -d ' ')
    [ "$(grep -c '^icon$' <<<"$res")" = "$images" ] ||
        fail "${exe##*/} carries $(grep -c '^icon$' <<<"$res") icon images, not the icon's $images"
    grep -qx 'type 0x00000e' <<<"$res" || fail "${exe##*/} has no group icon"
    grep -qx 'type 0x000010' <<<"$res" || fail "${exe##*/} has no version information"
    strings -el "$exe" | grep -A1 -x ProductVersion | grep -qx "$QUILLORN_VERSION" ||
        fail "${exe##*/} does not give its version as $QUILLORN_VERSION"
}

# The windows plug-in asks GDI for Arial, which in Wine needs the prefix's
# renamed Liberation Sans; without it a serif face clips every text.
check_fonts_on_windows_plugin()
{
    QT_QPA_PLATFORM=windows timeout 60 "$BUILD_DIR/wine-run" "$FONTS_TEST" >"$E2E_TMP/fonts.log" 2>&1 ||
        fail "the fonts suite failed on the windows plug-in: $(grep -m 3 'FAIL' "$E2E_TMP/fonts.log" | tr '\n' ' ')"
    pass "Arial has Arial's advance widths on the windows plug-in"
}

uninstall_key_present() { "$WINE" reg query "$UNINSTALL_KEY" >/dev/null 2>&1; }

install_silently()
{
    [ -f "$INSTALLER" ] || fail "no installer at $INSTALLER (make package-windows builds it)"
    wine_bounded 120 "$E2E_TMP/setup.log" "$INSTALLER" /S ||
        fail "the installer exited with status $?"
    local f
    for f in quillorn.exe quillorn-keeper.exe Uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
        libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll \
        styles/qwindowsvistastyle.dll; do
        [ -f "$INSTDIR/$f" ] || fail "the installer left no $f in $INSTDIR"
    done
    [ -f "$MENU_LINK" ] || fail "no Start-menu entry at $MENU_LINK"
    "$WINE" reg query "$UNINSTALL_KEY" /v DisplayVersion 2>/dev/null | grep -q "$QUILLORN_VERSION" ||
        fail "no uninstall entry for version $QUILLORN_VERSION under $UNINSTALL_KEY"
    pass "the installer ran silently: programs, Qt, runtime, Start-menu entry and uninstall entry"
    check_resources "$INSTDIR/quillorn.exe"
    check_resources "$INSTDIR/quillorn-keeper.exe"
    pass "both programs carry the icon's $(od -An -tu2 -j4 -N2 "$BUILD_DIR/quillorn.ico" | tr -d ' ') images and version $QUILLORN_VERSION"
}

# The installed game only: no Qt path from the build reaches it.
start_installed_game()
{
    (cd "$INSTDIR" && exec env -u WINEPATH -u WINEQT_PLUGIN_PATH -u WINEQT_QPA_FONTDIR \
        -u WINEQT_SCALE_FACTOR WINEQT_QPA_PLATFORM=windows "$WINE" quillorn.exe) >"$LOG" 2>&1 &
    GAME_PID=$!
    e2e_track "$GAME_PID"
}

shoot_window() { timeout 10 import -window "$1" "$2" 2>/dev/null || fail "cannot save $2"; }

play()
{
    start_installed_game
    TITLE_WID=$(wait_for_window "$CAPTION_TITLE") || exit 1
    wait_for_size "$TITLE_WID" "$SIZE_TITLE"
    pass "the installed game shows its title window, client area $SIZE_TITLE"
    shoot_window "$TITLE_WID" "$BUILD_DIR/e2e-wine-title.png"
    press_key "$TITLE_WID" Return
    WID=$(wait_for_window "$CAPTION_IDLE") || exit 1
    wait_for_size "$WID" "$SIZE_COLLAPSED"
    pass "Enter on Begin opens the main window «$CAPTION_IDLE»"

    activate_window "$WID"
    click_client "$WID" "$START_X" "$START_Y"
    wait_for_name "$WID" "$CAPTION_ROUND1"
    pass "one click on Start begins round 1"
    press_key "$WID" a
    shoot_window "$WID" "$BUILD_DIR/e2e-wine-main.png"
    press_key "$WID" space
    # Wrong unless the goal is 128, and then the computer ends the game.
    E2E_TIMEOUT=40 wait_for_name "$WID" "$CAPTION_LOST"
    wait_for_size "$WID" "$SIZE_EXPANDED"
    pass "a bit key and Space end the round: «$CAPTION_LOST»"
    # The focus is on the hidden Beep; Shift-Tab reaches Play Again, the last
    # control in view.
    press_key "$WID" shift+Tab
    press_key "$WID" Return
    wait_for_name "$WID" "$CAPTION_IDLE"
    press_key "$WID" Return
    wait_for_name "$WID" "$CAPTION_ROUND1"
    pass "Shift-Tab and Enter play again, Enter starts the next round"
    # The round runs out while minimized: the game is over at once, the window
    # grows only when restored.
    press_key "$WID" Escape
    poll_until "$E2E_TIMEOUT" "Escape to minimize window $WID" is_minimized "$WID"
    E2E_TIMEOUT=40 wait_for_name "$WID" "$CAPTION_LOST"
    e2e_exited "$GAME_PID" && fail "the game exited while minimized"
    [ "$(client_size "$WID")" = "$SIZE_COLLAPSED" ] || fail "the window grew while minimized"
    activate_window "$WID"
    poll_until "$E2E_TIMEOUT" "window $WID to be shown again" is_restored "$WID"
    wait_for_size "$WID" "$SIZE_EXPANDED"
    pass "Escape minimizes; the game ends while minimized and the window grows when restored"
    close_window "$WID"
    wait_game_exit 20
    [ "$GAME_STATUS" -eq 0 ] || fail "closing the window ended the game with status $GAME_STATUS"
    pass "closing the window ends the game with status 0"
}

e2e_gone() { [ ! -e "$1" ]; }

uninstall_silently()
{
    # The uninstaller copies itself away and returns at once; its copy removes the rest.
    wine_bounded 60 "$E2E_TMP/uninstall.log" "$INSTDIR/Uninstall.exe" /S ||
        fail "the uninstaller exited with status $?"
    poll_until "$E2E_TIMEOUT" "the uninstaller to remove $INSTDIR" e2e_gone "$INSTDIR"
    poll_until "$E2E_TIMEOUT" "the uninstaller to remove the Start-menu entry" e2e_gone "$MENU_LINK"
    timeout 60 "$WINESERVER" -w || fail "the Wine server did not finish within 60 s after the uninstaller"
    ! uninstall_key_present || fail "the uninstall entry is still in the registry"
    pass "the uninstaller removed the programs, the Start-menu entry and the uninstall entry"
}

main()
{
    e2e_require_tools
    [ -x "$WINE" ] || fail "no Wine at $WINE"
    [ -d "$WINEPREFIX" ] || fail "no Wine prefix at $WINEPREFIX"
    local t0=$SECONDS
    stop_wine
    start_x_session
    check_fonts_on_windows_plugin
    install_silently
    play
    uninstall_silently
    printf 'e2e_wine: all checks passed in %ss on %s\n' $((SECONDS - t0)) "$DISPLAY"
}

main
