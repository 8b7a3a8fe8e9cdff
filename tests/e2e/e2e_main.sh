#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game driven as a player drives it, in a private X session:
#   e2e_main.sh BUILD_DIR
# Exits 0 when every check passes, 1 on the first failure, 77 when the X tools
# are missing. Leaves BUILD_DIR/e2e-main.png (after Start) and
# BUILD_DIR/e2e-main.log (the game's output) for a human to look at.
set -u

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "FAIL: no build directory $1" >&2; exit 1; }
GAME=$BUILD_DIR/quillorn
LOG=$BUILD_DIR/e2e-main.log
SHOT=$BUILD_DIR/e2e-main.png

. "$(dirname "$0")/x_session.sh"

CAPTION_TITLE="Quillorn"
SIZE_TITLE=407x225
CAPTION_IDLE=${QUILLORN_CAPTION:?"the main window's caption, which CTest passes"}
CAPTION_ROUND1="Score: 0, Now playing round: 1"
CAPTION_LOST="Score: 0"
SIZE_EXPANDED=337x393
CAPTION_GRAPH="Graph"
SIZE_GRAPH=446x146
# Speed Graph at (1920, 5460; 1215 x 255) twips.
GRAPH_X=$((128 + 81 / 2))
GRAPH_Y=$((364 + 17 / 2))
# Play Again at (3840, 5415; 1095 x 375) twips.
PLAY_AGAIN_X=$((256 + 73 / 2))
PLAY_AGAIN_Y=$((361 + 25 / 2))
SIZE_COLLAPSED=337x182

# Control centres in client pixels: the rectangle's origin plus half its size.
BEGIN_X=$((168 + 65 / 2))
BEGIN_Y=$((184 + 25 / 2))
START_X=$((9 + 65 / 2))
START_Y=$((128 + 25 / 2))

# Runs first and outside X: a player launching from a text console gets one
# line of advice, not a toolkit abort.
check_without_display()
{
    local err status lines
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$GAME" 2>&1 >/dev/null)
    status=$?
    [ "$status" -ne 124 ] || fail "without a display the game did not exit within 60 s"
    [ "$status" -ne 0 ] || fail "without a display the game exited 0"
    [ "$status" -lt 128 ] || fail "without a display the game died of signal $((status - 128))"
    lines=$(printf '%s\n' "$err" | grep -c '')
    if [ -z "$err" ] || [ "$lines" -ne 1 ]; then
        fail "without a display the game wrote $lines line(s) to stderr, not one: ${err//$'\n'/ | }"
    fi
    pass "without a display: exit $status, one line on stderr"
}

e2e_not_viewable() { [ "$(map_state "$1")" != IsViewable ]; }

# The game opens on its title window; Begin hands over to the main window.
check_title_begin()
{
    start_game "$LOG" "$GAME"
    TITLE_WID=$(wait_for_window "$CAPTION_TITLE") || exit 1
    wait_for_size "$TITLE_WID" "$SIZE_TITLE"
    pass "title window «$CAPTION_TITLE», client area $SIZE_TITLE"
    activate_window "$TITLE_WID"
    click_client "$TITLE_WID" "$BEGIN_X" "$BEGIN_Y"
}

# The main window as it first appears: caption in both name properties, size.
check_first_window()
{
    WID=$(wait_for_window "$CAPTION_IDLE") || exit 1
    [ "$(window_name "$WID" WM_NAME)" = "$CAPTION_IDLE" ] ||
        fail "WM_NAME is «$(window_name "$WID" WM_NAME)», _NET_WM_NAME is «$CAPTION_IDLE»"
    poll_until "$E2E_TIMEOUT" "the title window to go away after Begin" e2e_not_viewable "$TITLE_WID"
    pass "Begin opens the main window «$CAPTION_IDLE» in place of the title"
    wait_for_size "$WID" "$SIZE_COLLAPSED"
    pass "client area $SIZE_COLLAPSED"
}

check_start_round()
{
    activate_window "$WID"
    click_client "$WID" "$START_X" "$START_Y"
    wait_for_name "$WID" "$CAPTION_ROUND1"
    [ "$(window_name "$WID" WM_NAME)" = "$CAPTION_ROUND1" ] ||
        fail "after Start WM_NAME is «$(window_name "$WID" WM_NAME)»"
    pass "Start begins round 1: «$CAPTION_ROUND1»"
    screenshot "$SHOT"
}

e2e_not_minimized() { ! is_minimized "$1"; }

check_escape_minimizes()
{
    press_key "$WID" Escape
    poll_until "$E2E_TIMEOUT" "Escape to minimize window $WID" is_minimized "$WID"
    pass "Escape minimizes the window"
    activate_window "$WID"
    poll_until "$E2E_TIMEOUT" "window $WID to be shown again" is_restored "$WID"
    e2e_exited "$GAME_PID" && fail "the game exited while minimized"
    pass "activating restores it"
}

# CPU time (user + system, in clock ticks) the game has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }

# The round started above runs out while the window is minimized: the game is
# over at once, but the window grows only when restored, and waiting costs nothing.
check_lost_while_minimized()
{
    press_key "$WID" Escape
    poll_until "$E2E_TIMEOUT" "Escape to minimize window $WID" is_minimized "$WID"
    wait_for_name "$WID" "$CAPTION_LOST"
    pass "the computer completes the goal while minimized: «$CAPTION_LOST»"
    local before after
    before=$(cpu_ticks "$GAME_PID")
    sleep 2
    after=$(cpu_ticks "$GAME_PID")
    { [ -n "$before" ] && [ -n "$after" ]; } || fail "cannot read the game's CPU time"
    [ $((after - before)) -le 2 ] ||
        fail "the minimized game over used $((after - before)) CPU ticks in 2 s (a busy wait?)"
    pass "waiting minimized at game over used $((after - before)) CPU ticks in 2 s"
    [ "$(client_size "$WID")" = "$SIZE_COLLAPSED" ] || fail "the window grew while minimized"
    activate_window "$WID"
    poll_until "$E2E_TIMEOUT" "window $WID to be shown again" is_restored "$WID"
    wait_for_size "$WID" "$SIZE_EXPANDED"
    pass "restored, the window grows to $SIZE_EXPANDED"
    screenshot "$BUILD_DIR/e2e-game-over.png"
    check_graph_window
    activate_window "$WID"
    click_client "$WID" "$PLAY_AGAIN_X" "$PLAY_AGAIN_Y"
    wait_for_size "$WID" "$SIZE_COLLAPSED"
    wait_for_name "$WID" "$CAPTION_IDLE"
    pass "Play Again collapses the window to $SIZE_COLLAPSED"
}

# The game just lost is in the player's history, read back as a new start would.
check_history_kept()
{
    local table row
    table=$("$GAME" --history --csv) || fail "quillorn --history --csv failed after a game"
    row=$(printf '%s\n' "$table" | sed -n 2p)
    { [ "$(printf '%s\n' "$table" | wc -l)" -eq 2 ] && [ "$row" = "$(date +%F),0,0.000,,0,1" ]; } ||
        fail "after one game lost at once the history reads «$table»"
    pass "the game is kept in the history: $row"
}

# Speed Graph opens the graph beside the main window; closing it leaves the game running.
check_graph_window()
{
    click_client "$WID" "$GRAPH_X" "$GRAPH_Y"
    GRAPH_WID=$(wait_for_window "$CAPTION_GRAPH") || exit 1
    wait_for_size "$GRAPH_WID" "$SIZE_GRAPH"
    pass "Speed Graph opens «$CAPTION_GRAPH», client area $SIZE_GRAPH"
    screenshot "$BUILD_DIR/e2e-graph.png"
    close_window "$GRAPH_WID"
    poll_until "$E2E_TIMEOUT" "the graph window to close" e2e_not_viewable "$GRAPH_WID"
    e2e_exited "$GAME_PID" && fail "closing the graph window ended the game"
    click_client "$WID" "$GRAPH_X" "$GRAPH_Y"
    GRAPH_WID=$(wait_for_window "$CAPTION_GRAPH") || exit 1
    close_window "$GRAPH_WID"
    poll_until "$E2E_TIMEOUT" "the graph window to close again" e2e_not_viewable "$GRAPH_WID"
    e2e_exited "$GAME_PID" && fail "closing the graph window ended the game"
    pass "the graph window closes, opens afresh and closes again; the game runs on"
}

# A second run, played from the keyboard alone after remapping the keys.
check_keyboard_game()
{
    start_game "$LOG.keyboard" "$GAME"
    TITLE_WID=$(wait_for_window "$CAPTION_TITLE") || exit 1
    activate_window "$TITLE_WID"
    local k
    for k in r q w e r u i o p; do
        press_key "$TITLE_WID" "$k"
    done
    WID=$(wait_for_window "$CAPTION_IDLE") || exit 1
    pass "R and eight keys open the main window without a click"
    activate_window "$WID"
    press_key "$WID" Return
    wait_for_name "$WID" "$CAPTION_ROUND1"
    pass "Enter on Start begins round 1"
    press_key "$WID" q
    screenshot "$BUILD_DIR/e2e-keyboard.png"
    press_key "$WID" space
    # Space answers with the 128 bit lit: wrong unless the goal is 128, and then
    # the computer's last tick ends the game a few seconds later.
    wait_for_name "$WID" "$CAPTION_LOST"
    wait_for_size "$WID" "$SIZE_EXPANDED"
    pass "a remapped key and Space end the game: «$CAPTION_LOST»"
    # The focus is on the hidden Beep; Shift-Tab reaches Play Again, the last
    # control in view, and Enter clicks it.
    press_key "$WID" shift+Tab
    press_key "$WID" Return
    wait_for_size "$WID" "$SIZE_COLLAPSED"
    wait_for_name "$WID" "$CAPTION_IDLE"
    pass "Tab and Enter play again from the keyboard"
    press_key "$WID" Return
    wait_for_name "$WID" "$CAPTION_ROUND1"
    pass "and Enter starts the next game's first round"
    close_window "$WID"
    wait_game_exit "$E2E_TIMEOUT"
    [ "$GAME_STATUS" -eq 0 ] || fail "closing the window ended the game with status $GAME_STATUS"
}

check_close_ends_game()
{
    close_window "$WID"
    wait_game_exit "$E2E_TIMEOUT"
    [ "$GAME_STATUS" -eq 0 ] || fail "closing the window ended the game with status $GAME_STATUS"
    pass "closing the window ends the game with status 0"
}

main()
{
    e2e_require_tools
    [ -x "$GAME" ] || fail "no game at $GAME (build it first)"
    local t0=$SECONDS
    check_without_display
    start_x_session
    check_title_begin
    check_first_window
    check_start_round
    check_escape_minimizes
    check_lost_while_minimized
    check_history_kept
    check_close_ends_game
    check_keyboard_game
    printf 'e2e_main: all checks passed in %ss on %s\n' $((SECONDS - t0)) "$DISPLAY"
}

main
