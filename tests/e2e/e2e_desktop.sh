#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game played through under one window manager, as players have them:
#   e2e_desktop.sh BUILD_DIR openbox|xfwm4|i3|none
# Title, remapping at full screen, a round won by keys, Escape during the next
# round and the game over that follows, the main window at full screen, Play
# Again, and Exit; every button the window manager draws on a title bar,
# pressed, and then the close boxes of the title and the main window, each in a
# game of its own. Window managers differ in what they grant: openbox and xfwm4
# minimize on request, i3 and a bare X server never do, and the game over must
# come through either way. Exits 0 when every check passes, 1 on the first
# failure, 77 when the X tools are missing. Leaves BUILD_DIR/e2e-desktop-WM-*.png,
# among them each window's title bar (-bar-*.png), and the boxes each window
# offers, as the window manager says (BUILD_DIR/e2e-desktop-WM-boxes.txt).
set -u

[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR openbox|xfwm4|i3|none" >&2; exit 2; }
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "FAIL: no build directory $1" >&2; exit 1; }
WM=$2
GAME=$BUILD_DIR/quillorn
LOG=$BUILD_DIR/e2e-desktop-$WM.log
SHOTS=$BUILD_DIR/e2e-desktop-$WM
HERE=$(cd "$(dirname "$0")" && pwd)

. "$HERE/x_session.sh"
TREE=$BUILD_DIR/e2e-desktop-$WM.txt
. "$HERE/a11y_read.sh"
. "$HERE/title_bar.sh"
declare -A BAR_CENTRES # columns of each window's title-bar buttons, right to left

CAPTION_TITLE="Quillorn"
CAPTION_IDLE=${QUILLORN_CAPTION:?"the main window's caption, which CTest passes"}
CAPTION_ROUND1="Score: 0, Now playing round: 1"
CAPTION_ROUND2="Score: 1, Now playing round: 2"
CAPTION_GRAPH="Graph"
BOXES=$BUILD_DIR/e2e-desktop-$WM-boxes.txt
SIZE_TITLE=407x225
SIZE_COLLAPSED=337x182
SIZE_EXPANDED=337x393
# Exit at (120, 5400; 1095 x 375) twips.
EXIT_X=$((8 + 73 / 2)) EXIT_Y=$((360 + 25 / 2))
# Play Again at (3840, 5415; 1095 x 375) twips.
PLAY_AGAIN_X=$((256 + 73 / 2)) PLAY_AGAIN_Y=$((361 + 25 / 2))
# Speed Graph at (1920, 5460; 1215 x 255) twips.
GRAPH_X=$((128 + 81 / 2)) GRAPH_Y=$((364 + 17 / 2))

case $WM in
openbox | xfwm4) GRANTS_MINIMIZE=1 ;;
i3 | none) GRANTS_MINIMIZE=0 ;;
*) fail "no window manager called $WM" ;;
esac

e2e_full_screen()
{
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN &&
        [ "$(client_origin "$1")" = "0 0" ]
}

# force_full_screen WID: asks the window manager for full screen, which some
# grant whatever the size hints say (openbox keeps a window of fixed size at
# its size, in the corner of an empty screen); with none, the X server resizes
# the window on anyone's request.
force_full_screen()
{
    if [ "$WM" = none ]; then
        { xdo windowmove "$1" 0 0 && xdo windowsize "$1" 1280 1024; } || fail "cannot resize window $1"
        wait_for_size "$1" 1280x1024
    else
        wmctrl -i -r "$1" -b add,fullscreen || fail "cannot ask for window $1 at full screen"
        poll_until "$E2E_TIMEOUT" "window $1 to be full screen" e2e_full_screen "$1"
    fi
    pass "$WM: window $1 at full screen measures $(client_size "$1")"
}

leave_full_screen()
{
    if [ "$WM" = none ]; then
        xdo windowsize "$1" "${2%x*}" "${2#*x}"
    else
        wmctrl -i -r "$1" -b remove,fullscreen
    fi || fail "cannot take window $1 out of full screen"
    wait_for_size "$1" "$2"
}

# e2e_only_background SHOT WID DESIGNED: shoots the screen into SHOT and finds
# the screen beyond the window's designed client area (WIDTHxHEIGHT at the top
# left of the window, which covers the screen) plain black.
e2e_only_background()
{
    local shot=$1 wid=$2 w=${3%x*} h=${3#*x} ox oy region colours
    screenshot "$shot"
    read -r ox oy < <(client_origin "$wid") || fail "window $wid is gone"
    for region in "$((1280 - ox - w))x$((1024 - oy))+$((ox + w))+$oy" "${w}x$((1024 - oy - h))+$ox+$((oy + h))"; do
        colours=$(convert "$shot" -crop "$region" +repage -format '%k %[max]' info:) ||
            fail "cannot read $region of $shot"
        E2E_SEEN="$region: $colours (colours, brightest)"
        [ "$colours" = "1 0" ] || return 1
    done
}

# only_background SHOT WID DESIGNED: waits for the window to be painted at its
# new size, with nothing beyond the designed area.
only_background()
{
    poll_until "$E2E_TIMEOUT" "only plain black beyond the designed $3 area in $1" \
        e2e_only_background "$@"
}

# allowed_actions WID: the window manager's _NET_WM_ALLOWED_ACTIONS, short
# names (MINIMIZE, CLOSE, ...) one a line; nothing where it keeps none.
allowed_actions()
{
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed -n 's/^[^=]*= //p' | tr -d ' ' |
        tr ',' '\n' | sed 's/^_NET_WM_ACTION_//'
}

# motif_decorations WID: the decorations the window asks for (Motif hints),
# as a number; empty without the hint.
motif_decorations()
{
    local hints
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/^[^=]*= //p' | tr -d ' ')
    [ -n "$hints" ] && printf '%d\n' "$(printf '%s' "$hints" | cut -d, -f3)"
}

# The buttons each manager's own theme draws on a window's title bar, right to
# left. openbox (Debian's titleLayout NLIMC): close, then the maximize box,
# inert, then minimize, on every normal window: it lays the right-hand buttons
# out from the edge inwards and keeps a box in its place, drawn as disabled
# (which Clearlooks draws as any other), whenever a button lies between it and
# the caption (is_button_present in its frame.c), and nothing but the window
# types that no taskbar lists takes minimize off, nor does it minimize a
# window without; the fixed size takes maximize out of the actions it allows.
# xfwm4: close, minimize and shade, and no minimize on the graph.
bar_layout()
{
    case $WM:$1 in
    openbox:*) echo close inert minimize ;;
    xfwm4:graph) echo close shade ;;
    xfwm4:*) echo close minimize shade ;;
    esac
}

# e2e_boxes WID WHAT MINIMIZE: the window manager offers the player what the
# window does, read back from the window manager: no maximize or resize
# anywhere (every window keeps its size), minimize only where MINIMIZE is 1.
# Window managers that keep no allowed actions (i3, none) are only recorded.
e2e_boxes()
{
    local wid=$1 what=$2 minimize=$3 actions decor
    actions=$(allowed_actions "$wid")
    decor=$(motif_decorations "$wid")
    E2E_SEEN="actions: $(printf '%s' "$actions" | tr '\n' ' '), Motif decorations: ${decor:-none}"
    # The window asks for no maximize box, and for a minimize box only if it has one.
    [ -n "$decor" ] || return 1
    ((decor & 0x40)) && return 1
    if ((minimize == 1)); then ((decor & 0x20)) || return 1; else ((decor & 0x20)) && return 1; fi
    [ -n "$actions" ] || return 0
    printf '%s\n' "$actions" | grep -qx CLOSE || return 1
    printf '%s\n' "$actions" | grep -qE '^(MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE)$' && return 1
    # 2: the window asks for no minimize box, and the manager may offer it anyway.
    ((minimize == 2)) && return 0
    if ((minimize)); then
        printf '%s\n' "$actions" | grep -qx MINIMIZE
    else
        ! printf '%s\n' "$actions" | grep -qx MINIMIZE
    fi
}

check_boxes()
{
    local wid=$1 what=$2 minimize=$3
    poll_until "$E2E_TIMEOUT" "$what to offer only what it does" e2e_boxes "$wid" "$what" "$minimize"
    local seen=$E2E_SEEN layout centres drawn expected size
    size=$(client_size "$wid")
    title_bar "$wid" "$SHOTS-bar-$what.png"
    layout=$(bar_layout "$what")
    if [ -n "$layout" ]; then
        centres=$(button_centres "$SHOTS-bar-$what.png" | tr '\n' ' ') || fail "cannot read the title bar of $what"
        drawn=$(wc -w <<<"$centres") expected=$(wc -w <<<"$layout")
        ((drawn == expected)) ||
            fail "$WM draws $drawn buttons on the title bar of $what, not $expected ($SHOTS-bar-$what.png)"
        seen="$seen, $drawn buttons drawn: $layout"
        BAR_CENTRES[$what]=$centres
        try_bar_buttons "$wid" "$what" "$size" "$layout" "$centres"
    fi
    printf '%s %s: %s\n' "$WM" "$what" "$seen" >>"$BOXES"
    pass "$WM: $what offers $( ((minimize)) && echo 'close and minimize' || echo 'only close'); $seen"
}

# press_close WID WHAT: the close box of WHAT (rightmost on every manager that
# draws one); Alt+F4 where none is drawn. Sets CLOSED_BY to which it was.
press_close()
{
    if [ -n "${BAR_CENTRES[$2]:-}" ]; then
        CLOSED_BY="its close box"
        press_bar_button "$1" "${BAR_CENTRES[$2]%% *}"
    else
        CLOSED_BY="Alt+F4"
        close_window "$1"
    fi
}

# The graph window, opened from the grown main window at the game's end (Speed
# Graph is out of view before): a normal window of the game's own, in the
# window manager's list of windows, kept above the main window when that is
# raised; then closed again.
check_graph_boxes()
{
    [ "$WM" = none ] && return 0 # nothing to read the boxes from, nothing to close it
    activate_window "$WID"
    click_client "$WID" "$GRAPH_X" "$GRAPH_Y"
    local graph
    graph=$(wait_for_window "$CAPTION_GRAPH") || exit 1
    # openbox offers minimize on every normal window, and it works there.
    check_boxes "$graph" graph "$([ "$WM" = openbox ] && echo 2 || echo 0)"
    if [ "$WM" != i3 ]; then
        xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$graph")" ||
            fail "$WM does not list the graph among its windows"
        activate_window "$WID"
        poll_until "$E2E_TIMEOUT" "the graph to stay above the main window raised" e2e_above "$graph" "$WID"
        pass "$WM: the graph is listed as a window and stays above the main window raised"
    fi
    press_close "$graph" graph
    poll_until "$E2E_TIMEOUT" "the graph window to close" e2e_no_window "$CAPTION_GRAPH"
    pass "$WM: $CLOSED_BY closes the graph"
    activate_window "$WID"
}

# e2e_above TOP BELOW: TOP lies above BELOW in the window manager's stacking order.
e2e_above()
{
    local list id n=0 top=0 below=0
    list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    E2E_SEEN="stacking $list"
    for id in $list; do
        n=$((n + 1))
        (($1 == id)) && top=$n
        (($2 == id)) && below=$n
    done
    ((below > 0 && top > below))
}

e2e_no_window() { ! e2e_find_window "$1"; }

# R, then the title window at full screen during remapping: Begin, moved away
# below the picture, must not show. Eight keys then open the main window.
check_title_remapping()
{
    TITLE_WID=$(wait_for_window "$CAPTION_TITLE") || exit 1
    activate_window "$TITLE_WID"
    press_key "$TITLE_WID" r
    poll_until "$E2E_TIMEOUT" "the prompt for the first key" e2e_prompt_read
    force_full_screen "$TITLE_WID"
    only_background "$SHOTS-title.png" "$TITLE_WID" "$SIZE_TITLE"
    pass "$WM: the title window at full screen shows only its designed area while remapping"
    leave_full_screen "$TITLE_WID" "$TITLE_RESTORED"
    local k
    for k in "${E2E_BIT_KEYS[@]}"; do
        press_key "$TITLE_WID" "$k"
    done
    WID=$(wait_for_window "$CAPTION_IDLE") || exit 1
    wait_for_size "$WID" "$SIZE_COLLAPSED"
    pass "$WM: eight keys open the main window, $SIZE_COLLAPSED"
}

e2e_prompt_read()
{
    read_tree || return 1
    E2E_SEEN=$(awk -F'\t' '$2 == "label" && $6 == 1 { print $3 }' "$TREE" | tr '\n' '|')
    field label 3 "Enter desired key for: 128" 3 >/dev/null
}

check_round_won_by_keys()
{
    activate_window "$WID"
    press_key "$WID" Return
    wait_for_name "$WID" "$CAPTION_ROUND1"
    play_goal_by_keys
    wait_for_name "$WID" "$CAPTION_ROUND2"
    pass "$WM: Enter starts a round, the keys for goal $GOAL and Enter win it"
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

# Escape during the next round; the computer completes the goal and the game is
# over, the window grows once it is (or stays) on screen.
check_escape_and_game_over()
{
    press_key "$WID" Return
    poll_until "$E2E_TIMEOUT" "the next round to start" e2e_blue_sum_cleared
    press_key "$WID" Escape
    if ((GRANTS_MINIMIZE)); then
        poll_until "$E2E_TIMEOUT" "Escape to minimize window $WID" is_minimized "$WID"
        wait_for_name "$WID" "Score: 1"
        [ "$(client_size "$WID")" = "$SIZE_COLLAPSED" ] || fail "the window grew while minimized"
        pass "$WM: minimized on Escape, the game over waits for the window to come back"
        activate_window "$WID"
        poll_until "$E2E_TIMEOUT" "window $WID to be shown again" is_restored "$WID"
    else
        wait_for_name "$WID" "Score: 1"
        [ "$(map_state "$WID")" = IsViewable ] || fail "window $WID left the screen on Escape"
    fi
    wait_for_size "$WID" "$SIZE_EXPANDED"
    pass "$WM: the game over grows the window to $SIZE_EXPANDED"
    screenshot "$SHOTS-game-over.png"
}

# At full screen nothing below or beside the designed area shows (Minimize,
# Beep and the spare bit pictures lie there), and Play Again is where it was.
check_full_screen()
{
    force_full_screen "$WID"
    only_background "$SHOTS-full-screen.png" "$WID" "$SIZE_EXPANDED"
    pass "$WM: the main window at full screen shows only its designed area"
    click_client "$WID" "$PLAY_AGAIN_X" "$PLAY_AGAIN_Y"
    wait_for_name "$WID" "$CAPTION_IDLE"
    pass "$WM: Play Again at full screen starts a new game"
    leave_full_screen "$WID" "$SIZE_COLLAPSED"
}

# A wrong answer by Space ends the game at once; Exit ends the program.
check_exit()
{
    activate_window "$WID"
    press_key "$WID" Return
    wait_for_name "$WID" "$CAPTION_ROUND1"
    poll_until "$E2E_TIMEOUT" "the goal on the accessibility bus" e2e_goal_read
    local key=a
    ((GOAL == 128)) && key=s
    press_key "$WID" "$key"
    press_key "$WID" space
    wait_for_name "$WID" "Score: 0"
    wait_for_size "$WID" "$SIZE_EXPANDED"
    click_client "$WID" "$EXIT_X" "$EXIT_Y"
    wait_game_exit "$E2E_TIMEOUT"
    [ "$GAME_STATUS" -eq 0 ] || fail "Exit ended the game with status $GAME_STATUS"
    pass "$WM: a wrong answer ends the game, Exit ends the program with status 0"
}

# The close boxes of the title and the main window, each in a game of its own:
# either ends the program at once, with status 0. Where no close box is drawn,
# Alt+F4 asks the same.
check_close_boxes()
{
    [ "$WM" = none ] && return 0 # no manager to ask the window to close
    start_game "$LOG" "$GAME"
    TITLE_WID=$(wait_for_window "$CAPTION_TITLE") || exit 1
    press_close "$TITLE_WID" title
    wait_game_exit "$E2E_TIMEOUT"
    [ "$GAME_STATUS" -eq 0 ] || fail "closing the title window ended the game with status $GAME_STATUS"
    pass "$WM: closing the title window by $CLOSED_BY ends the program with status 0"
    start_game "$LOG" "$GAME"
    TITLE_WID=$(wait_for_window "$CAPTION_TITLE") || exit 1
    press_key "$TITLE_WID" Return
    WID=$(wait_for_window "$CAPTION_IDLE") || exit 1
    wait_for_size "$WID" "$SIZE_COLLAPSED"
    press_close "$WID" main
    wait_game_exit "$E2E_TIMEOUT"
    [ "$GAME_STATUS" -eq 0 ] || fail "closing the main window ended the game with status $GAME_STATUS"
    pass "$WM: closing the main window by $CLOSED_BY ends the program with status 0"
}

main()
{
    e2e_require_tools wmctrl convert
    e2e_require_a11y
    [ -x "$GAME" ] || fail "no game at $GAME (build it first)"
    local t0=$SECONDS
    start_x_session --wm "$WM"
    start_accessibility_bus
    start_game --accessible "$LOG" "$GAME"
    TITLE_WID=$(wait_for_window "$CAPTION_TITLE") || exit 1
    activate_window "$TITLE_WID"
    # Where the window manager keeps it: a tiling one gives it a tile.
    TITLE_RESTORED=$(client_size "$TITLE_WID")
    : >"$BOXES"
    check_boxes "$TITLE_WID" title 1
    check_title_remapping
    check_boxes "$WID" main 1
    check_round_won_by_keys
    check_escape_and_game_over
    check_graph_boxes
    check_full_screen
    check_exit
    check_close_boxes
    printf 'e2e_desktop %s: all checks passed in %ss on %s\n' "$WM" $((SECONDS - t0)) "$DISPLAY"
}

main
