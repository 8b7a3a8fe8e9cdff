#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game on native Wayland, through Qt's Wayland plug-in, under weston:
#   e2e_wayland.sh BUILD_DIR
# Weston runs nested on a private Xvfb with its X11 back end, so the keys typed
# on the X display with xdotool reach it as a keyboard. Under Wayland nothing
# outside the compositor sees the game's windows, so the game is read over the
# accessibility bus: its windows' captions, the goal, which controls show.
# Title, Begin, a round won by keys, Escape and back (weston's Super+Tab), the
# game over, Play Again, and Exit with status 0. Exits 0 when every check
# passes, 1 on the first failure, 77 when the X tools are missing.
set -u

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "FAIL: no build directory $1" >&2; exit 1; }
GAME=$BUILD_DIR/quillorn
LOG=$BUILD_DIR/e2e-wayland.log
HERE=$(cd "$(dirname "$0")" && pwd)

. "$HERE/x_session.sh"
TREE=$BUILD_DIR/e2e-wayland.txt
. "$HERE/a11y_read.sh"

CAPTION_TITLE="Quillorn"
CAPTION_IDLE=${QUILLORN_CAPTION:?"the main window's caption, which CTest passes"}
CAPTION_ROUND1="Score: 0, Now playing round: 1"
CAPTION_ROUND2="Score: 1, Now playing round: 2"
# Weston's output window names itself only in _NET_WM_NAME; its class is fixed.
WESTON_CLASS="Weston Compositor"
SOCKET=quillorn-wayland

e2e_find_weston()
{
    WESTON_WID=$(xdo search --onlyvisible --class "^$WESTON_CLASS\$" 2>/dev/null | head -n 1)
    [ -n "$WESTON_WID" ]
}

e2e_weston_up_or_gone()
{
    e2e_find_weston || e2e_exited "$WESTON_PID" || {
        E2E_SEEN="weston running; its log: $(tail -n 2 "$E2E_TMP/weston.log" 2>/dev/null | tr '\n' ' ')"
        return 1
    }
}

start_weston()
{
    command -v weston >/dev/null 2>&1 || fail "weston is not installed (run scripts/setup.sh)"
    # Nothing of the desktop that could take the keys: no panel, no lock.
    cat >"$E2E_TMP/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
panel-position=none
locking=false
EOF
    local attempt
    for attempt in 1 2; do
        weston --config="$E2E_TMP/weston.ini" --backend=x11-backend.so --shell=desktop-shell.so \
            --socket="$SOCKET" --width=800 --height=600 --idle-time=0 >"$E2E_TMP/weston.log" 2>&1 &
        WESTON_PID=$!
        e2e_track "$WESTON_PID"
        poll_until "$E2E_TIMEOUT" "weston's output window" e2e_weston_up_or_gone
        e2e_find_weston && break
        # Weston ended before it showed its output: what it said, then once more.
        ((attempt == 1)) || fail "weston ended before it showed its output window: $(tail -n 3 "$E2E_TMP/weston.log" | tr '\n' ' ')"
        printf 'note: weston ended before it showed its output window (%s); starting it again\n' \
            "$(tail -n 3 "$E2E_TMP/weston.log" | tr '\n' ' ')" >&2
        wait "$WESTON_PID" 2>/dev/null
        e2e_untrack "$WESTON_PID"
    done
    poll_until "$E2E_TIMEOUT" "weston's socket" test -S "$XDG_RUNTIME_DIR/$SOCKET"
    # The X server's focus on weston's window: every key typed goes to weston.
    activate_window "$WESTON_WID"
}

start_wayland_game()
{
    env -u DISPLAY -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_STYLE_OVERRIDE \
        QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$SOCKET" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "$GAME" >"$LOG" 2>&1 &
    GAME_PID=$!
    e2e_track "$GAME_PID"
}

key() { xdo key --clearmodifiers "$@" || fail "cannot type $*"; }

e2e_showing_window()
{
    read_tree || { E2E_SEEN="no tree: $(head -c 200 "$TREE.err")"; return 1; }
    E2E_SEEN="windows on screen: $(window_captions | tr '\n' '|')"
    window_captions | grep -qxF "$1"
}

# wait_for_caption CAPTION: a window of the game on screen with that caption.
wait_for_caption()
{
    poll_until "$E2E_TIMEOUT" "a window captioned «$1» on screen" e2e_showing_window "$1"
}

e2e_button_showing() { read_tree && field "push button" 3 "$1" 3 >/dev/null; }

# e2e_frame_size_is CAPTION SIZE: the game's window of that caption measures SIZE.
e2e_frame_size_is()
{
    read_tree || return 1
    E2E_SEEN=$(frame_size "$1")
    [ "$E2E_SEEN" = "$2" ]
}

e2e_blue_sum_cleared()
{
    read_tree || return 1
    local sum
    # Cleared, your sum is an empty label, which a reader passes over: in the
    # tree, not showing.
    sum=$(awk -F'\t' '$2 == "label" && $4 == "The sum of your clicks" { print "«" $3 "» showing " $6; exit }' "$TREE")
    E2E_SEEN="your sum $sum"
    [ "$sum" = "«» showing 0" ]
}

play_goal_by_keys()
{
    poll_until "$E2E_TIMEOUT" "the goal on the accessibility bus" e2e_goal_read
    local k
    for k in $(bit_keys "$GOAL"); do
        key "$k"
    done
}

main()
{
    e2e_require_tools
    e2e_require_a11y
    [ -x "$GAME" ] || fail "no game at $GAME (build it first)"
    local t0=$SECONDS
    start_x_session --wm none
    start_weston
    start_accessibility_bus
    start_wayland_game

    wait_for_caption "$CAPTION_TITLE"
    poll_until "$E2E_TIMEOUT" "Begin on the title window" e2e_button_showing Begin
    pass "Wayland: the title window shows Begin"
    key Return
    wait_for_caption "$CAPTION_IDLE"
    pass "Wayland: Begin opens «$CAPTION_IDLE»"

    key Return
    wait_for_caption "$CAPTION_ROUND1"
    play_goal_by_keys
    key Return
    wait_for_caption "$CAPTION_ROUND2"
    pass "Wayland: the keys for goal $GOAL and Enter win the round"

    # Escape during the next round: weston minimizes, Super+Tab brings the
    # window back; the computer ends the game meanwhile, and the window grows,
    # so its end-of-game area is in view.
    key Return
    poll_until "$E2E_TIMEOUT" "the next round to start" e2e_blue_sum_cleared
    key Escape
    wait_for_caption "Score: 1"
    key super+Tab
    poll_until "$E2E_TIMEOUT" "the window to grow at the game over" e2e_frame_size_is "Score: 1" 337x393
    pass "Wayland: Escape, the game over, Super+Tab: the window has grown to 337x393"

    # The focus is on the hidden Beep: Shift-Tab reaches Play Again, the last
    # control in view.
    key shift+Tab Return
    poll_until "$E2E_TIMEOUT" "Play Again to collapse the window" e2e_frame_size_is "$CAPTION_IDLE" 337x182
    pass "Wayland: Tab and Enter play again"

    key Return
    wait_for_caption "$CAPTION_ROUND1"
    poll_until "$E2E_TIMEOUT" "the goal on the accessibility bus" e2e_goal_read
    local wrong=a
    ((GOAL == 128)) && wrong=s
    key "$wrong" space
    wait_for_caption "Score: 0"
    # Backwards from Beep, past the disabled and untabbable controls: Play
    # Again, Speed Graph, then Exit.
    key shift+Tab shift+Tab shift+Tab Return
    wait_game_exit "$E2E_TIMEOUT"
    [ "$GAME_STATUS" -eq 0 ] || fail "Exit ended the game with status $GAME_STATUS"
    pass "Wayland: a wrong answer ends the game, Exit ends it with status 0"
    screenshot "$BUILD_DIR/e2e-wayland.png"
    printf 'e2e_wayland: all checks passed in %ss\n' $((SECONDS - t0))
}

main
