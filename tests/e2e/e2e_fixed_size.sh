#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Windows the player cannot resize, as the window manager sees them, in a
# private X session with openbox (which offers to maximize a window whatever
# its title-bar hints say): the title, the main window collapsed and grown,
# and the graph. Each has its least and largest size the same as its size, so
# openbox allows neither resizing nor maximizing; the graph has no minimize
# box either.
#   e2e_fixed_size.sh BUILD_DIR
# Exits 0 when every check passes, 1 on the first failure, 77 when the X tools
# are missing. Leaves BUILD_DIR/e2e-fixed-size.log (the game's output).
set -u

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "FAIL: no build directory $1" >&2; exit 1; }
GAME=$BUILD_DIR/quillorn
LOG=$BUILD_DIR/e2e-fixed-size.log

. "$(dirname "$0")/x_session.sh"

CAPTION_TITLE="Quillorn"
CAPTION_IDLE=${QUILLORN_CAPTION:?"the main window's caption, which CTest passes"}
CAPTION_ROUND1="Score: 0, Now playing round: 1"
CAPTION_LOST="Score: 0"
CAPTION_GRAPH="Graph"

# size_hint WID minimum|maximum: WIDTHxHEIGHT from WM_NORMAL_HINTS, if set.
size_hint()
{
    xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null |
        awk -v which="$2" '$0 ~ "program specified " which " size:" { print $(NF - 2) "x" $NF; found = 1 }
                           END { exit !found }'
}

allowed_actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null; }

# e2e_fixed WID WIDTHxHEIGHT: the window measures that, both size hints say
# it, and openbox has taken them in (no resize or maximize allowed).
e2e_fixed()
{
    local size min max actions
    size=$(client_size "$1")
    min=$(size_hint "$1" minimum)
    max=$(size_hint "$1" maximum)
    actions=$(allowed_actions "$1")
    E2E_SEEN="size $size, minimum ${min:-unset}, maximum ${max:-unset}, ${actions#*= }"
    [ "$size" = "$2" ] && [ "$min" = "$2" ] && [ "$max" = "$2" ] || return 1
    case $actions in
    *_NET_WM_ACTION_CLOSE*) ;;
    *) return 1 ;;
    esac
    case $actions in
    *_NET_WM_ACTION_RESIZE* | *_NET_WM_ACTION_MAXIMIZE*) return 1 ;;
    esac
}

expect_fixed()
{
    poll_until "$E2E_TIMEOUT" "window $1 to be fixed at $2" e2e_fixed "$1" "$2"
    pass "$3: $2, least and largest size the same; openbox offers no resize or maximize"
}

main()
{
    e2e_require_tools
    [ -x "$GAME" ] || fail "no game at $GAME (build it first)"
    local t0=$SECONDS title wid graph
    start_x_session
    start_game "$LOG" "$GAME"
    title=$(wait_for_window "$CAPTION_TITLE") || exit 1
    expect_fixed "$title" 407x225 "title window"
    case $(allowed_actions "$title") in
    *_NET_WM_ACTION_MINIMIZE*) ;;
    *) fail "the title window cannot be minimized" ;;
    esac
    activate_window "$title"
    press_key "$title" Return
    wid=$(wait_for_window "$CAPTION_IDLE") || exit 1
    expect_fixed "$wid" 337x182 "main window, collapsed"

    # A game lost from the keyboard: Start, the bit worth 128, Space. Should 128
    # be the goal, the computer ends the game on its eighth tick instead.
    activate_window "$wid"
    press_key "$wid" Return
    wait_for_name "$wid" "$CAPTION_ROUND1"
    press_key "$wid" a space
    wait_for_name "$wid" "$CAPTION_LOST"
    expect_fixed "$wid" 337x393 "main window, grown at the end of the game"
    # Backwards from Beep, where the game over puts the focus: Play Again,
    # then Speed Graph, in view now.
    activate_window "$wid"
    press_key "$wid" shift+Tab shift+Tab
    press_key "$wid" Return
    graph=$(wait_for_window "$CAPTION_GRAPH") || exit 1
    expect_fixed "$graph" 446x146 "graph window"
    # A normal window of the game's own, which openbox lets be minimized
    # whatever its hints say (and it works there); the Motif hints (functions
    # and decorations without their minimize bits 0x8 and 0x20) are for the
    # window managers that honour them.
    local motif functions decorations
    motif=$(xprop -id "$graph" _MOTIF_WM_HINTS 2>/dev/null)
    read -r _ functions decorations _ < <(printf '%s\n' "${motif#*= }" | tr -d ,)
    [ -n "$decorations" ] || fail "the graph window has no Motif hints: $motif"
    ((functions & 0x8 || decorations & 0x20)) && fail "the graph window asks for a minimize box: $motif"
    pass "graph window: no minimize box asked for (Motif hints ${motif#*= })"
    close_window "$graph"
    close_window "$wid"
    wait_game_exit "$E2E_TIMEOUT"
    printf 'e2e_fixed_size: all checks passed in %ss on %s\n' $((SECONDS - t0)) "$DISPLAY"
}

main
