#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game as a screen reader finds it over the accessibility bus, in a private
# X session: the title picture and Begin; the main window collapsed, with only
# what is in view showing; a round won by keys; during the next round the goal,
# both sums and the bits by name; at the end of the game the window grown, the
# validation code box and the rest of the end-of-game area showing, Minimize and
# Beep still not; and the speed graph as a chart of the won round.
#   e2e_screen_reader.sh BUILD_DIR
# Exits 0 when every check passes, 1 on the first failure, 77 when the X tools
# are missing. Leaves BUILD_DIR/e2e-screen-reader.txt, the last tree read, the
# trees of the main window collapsed and grown and of the graph
# (BUILD_DIR/e2e-screen-reader-{collapsed,grown,graph}.txt),
# BUILD_DIR/e2e-screen-reader-events.txt, the checked-state changes heard, and
# BUILD_DIR/e2e-screen-reader.log (the game's output).
set -u

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "FAIL: no build directory $1" >&2; exit 1; }
GAME=$BUILD_DIR/quillorn
LOG=$BUILD_DIR/e2e-screen-reader.log
TREE=$BUILD_DIR/e2e-screen-reader.txt
EVENTS=$BUILD_DIR/e2e-screen-reader-events.txt
HERE=$(cd "$(dirname "$0")" && pwd)

. "$HERE/x_session.sh"
. "$HERE/a11y_read.sh"

CAPTION_TITLE="Quillorn"
CAPTION_IDLE=${QUILLORN_CAPTION:?"the main window's caption, which CTest passes"}
CAPTION_ROUND1="Score: 0, Now playing round: 1"
CAPTION_ROUND2="Score: 1, Now playing round: 2"
CAPTION_LOST="Score: 1"
# Speed Graph at (1920, 5460; 1215 x 255) twips.
GRAPH_X=$((128 + 81 / 2)) GRAPH_Y=$((364 + 17 / 2))
# The end-of-game area, ROLE<tab>NAME a line: out of view while collapsed.
END_AREA="push button	Exit
push button	Play Again
push button	Speed Graph
text	Validation code
text	Scoreboard address
text	Address to send the validation code to
label	(Highlight ENTIRE Validation Code, then press Control-C to copy.)
label	Validation Code:
label	Check
label	to see
label	if you qualify to be listed in the top 50, then copy your Validation
label	Code above and send it to:"
# Kept out of view for good.
NEVER_IN_VIEW="push button	Minimize
push button	Beep"
BEGIN_X=$((168 + 65 / 2)) BEGIN_Y=$((184 + 25 / 2))
START_X=$((9 + 65 / 2)) START_Y=$((128 + 25 / 2))
# The blue bit worth 128 >> k is 33 x 39 pixels at (8 + 32 k, 80).
BLUE_Y=$((80 + 39 / 2))
blue_x() { echo $((8 + 32 * $1 + 33 / 2)); }

GOAL_TIP="The Goal"
RED_SUM_TIP="The sum of the computer's clicks"
BLUE_SUM_TIP="The sum of your clicks"
TOO_LOW="Sorry, you'll need at least a 90 to get on the scoreboard."

e2e_title_read()
{
    read_tree || { E2E_SEEN="no tree: $(head -c 200 "$TREE.err")"; return 1; }
    field "push button" 3 Begin 3 >/dev/null && field image 3 Quillorn 3 >/dev/null
}

check_title()
{
    TITLE_WID=$(wait_for_window "$CAPTION_TITLE") || exit 1
    poll_until "$E2E_TIMEOUT" "the title picture and Begin on the accessibility bus" e2e_title_read
    [ "$(field image 3 Quillorn 1)" = "$CAPTION_TITLE" ] || fail "the title picture is not in the title window"
    pass "title window: picture «Quillorn» and button «Begin» on the bus"
    check_frames_without_decoration
    activate_window "$TITLE_WID"
    click_client "$TITLE_WID" "$BEGIN_X" "$BEGIN_Y"
    WID=$(wait_for_window "$CAPTION_IDLE") || exit 1
}

# seen ROLE NAME: "showing visible" (each 1 or 0) of the first object of that
# role and name in the tree; nothing when there is none.
seen()
{
    awk -F'\t' -v role="$1" -v name="$2" '$2 == role && $3 == name { print $6 " " $10; exit }' "$TREE"
}

# e2e_area_seen LIST EXPECTED: every object of LIST reads EXPECTED ("1 1" or "0 0").
e2e_area_seen()
{
    read_tree || return 1
    local role name got
    while IFS=$'\t' read -r role name; do
        got=$(seen "$role" "$name")
        E2E_SEEN="$role «$name»: showing and visible «$got»"
        [ "$got" = "$2" ] || return 1
    done <<<"$1"
}

e2e_no_empty_label_read()
{
    local empty
    empty=$(awk -F'\t' '$2 == "label" && $3 == "" && ($6 == 1 || $10 == 1)' "$TREE" | wc -l)
    E2E_SEEN="$empty empty labels read"
    ((empty == 0))
}

# The main window collapsed, as it opens: the end-of-game area and the controls
# kept out of view are in the tree, neither visible nor showing; empty labels
# are passed over; what is in view shows.
check_collapsed()
{
    poll_until "$E2E_TIMEOUT" "the end-of-game area out of view" e2e_area_seen "$END_AREA" "0 0"
    e2e_area_seen "$NEVER_IN_VIEW" "0 0" || fail "collapsed: $E2E_SEEN"
    e2e_no_empty_label_read || fail "collapsed: $E2E_SEEN"
    e2e_area_seen "push button	Start
push button	Submit
label	Difficulty: Normal" "1 1" || fail "collapsed: $E2E_SEEN"
    cp "$TREE" "$BUILD_DIR/e2e-screen-reader-collapsed.txt"
    pass "collapsed: the end-of-game area, Minimize and Beep neither visible nor showing, no empty label read"
}

# Round 1 won from the keyboard, as a player of a screen reader plays it.
check_round_won()
{
    activate_window "$WID"
    click_client "$WID" "$START_X" "$START_Y"
    wait_for_name "$WID" "$CAPTION_ROUND1"
    play_goal_by_keys
    wait_for_name "$WID" "$CAPTION_ROUND2"
    pass "a round won by the keys for goal $GOAL"
    press_key "$WID" Return
    wait_for_name "$WID" "Score: 1, Now playing round: 2"
}

# Every window is a frame, and no picture without a name (a background tile,
# a panel) is in the tree.
check_frames_without_decoration()
{
    local windows frames nameless
    windows=$(awk -F'\t' '$1 == $3 && $2 != "push button" && $2 != "label" && $2 != "image" { print $2 }' "$TREE" | sort -u | tr '\n' ' ')
    [ "$windows" = "frame " ] || fail "the top-level windows are «$windows», not frames"
    frames=$(awk -F'\t' '$2 == "frame"' "$TREE" | wc -l)
    nameless=$(awk -F'\t' '$2 == "image" && $3 == ""' "$TREE" | wc -l)
    [ "$nameless" -eq 0 ] || fail "$nameless pictures without a name in the tree"
    pass "the $frames windows are frames; no unnamed picture is read out"
}

# One reading, taken between two ticks, in which the red sum, the red bits'
# names and the goal agree: the computer has lit the goal's top bits, one a tick.
e2e_round_consistent()
{
    read_tree || { E2E_SEEN="no tree: $(head -c 200 "$TREE.err")"; return 1; }
    local goal red names lit=0 k value state
    goal=$(trim "$(described "$GOAL_TIP")") || return 1
    red=$(trim "$(described "$RED_SUM_TIP")") || return 1
    E2E_SEEN="goal «$goal», computer's sum «$red»"
    [[ $goal =~ ^[0-9]+$ ]] && ((goal >= 1 && goal <= 255)) || return 1
    [[ $red =~ ^[0-9]+$ ]] || return 1 # no tick yet
    names=$(bits "Computer's bit ")
    [ "$(printf '%s\n' "$names" | grep -c .)" -eq 8 ] || return 1
    for ((k = 0; k < 8; k++)); do
        value=$((128 >> k))
        state=$(printf '%s\n' "$names" | awk -F'\t' -v v="Computer's bit $value" '$1 == v { print $2 }')
        case $state in
        1) lit=$((lit + value)) ;;
        0) ;;
        *) E2E_SEEN="«Computer's bit $value» is checked «$state»"; return 1 ;;
        esac
    done
    E2E_SEEN="$E2E_SEEN, red bits lit for $lit"
    ((lit == red)) || return 1
    for ((k = 1; k <= 8; k++)); do
        ((red == (goal & (255 << (8 - k)) & 255))) && GOAL=$goal && return 0
    done
    return 1
}

e2e_bit_lit()
{
    read_tree || return 1
    local blue checked
    blue=$(trim "$(described "$BLUE_SUM_TIP")")
    checked=$(bits "Your bit " | tr '\t\n' '=|')
    E2E_SEEN="your sum «$blue», bits checked: $checked"
    [ "$blue" = "$BIT" ] || return 1
    # Lit is the checked state of a bit named by its value alone.
    local expected='' k
    for ((k = 0; k < 8; k++)); do
        if (((128 >> k) == BIT)); then expected+="Your bit $((128 >> k))=1|"; else expected+="Your bit $((128 >> k))=0|"; fi
    done
    [ "$checked" = "$expected" ]
}

check_round()
{
    poll_until "$E2E_TIMEOUT" "the goal, the computer's sum and its bits to agree" e2e_round_consistent
    pass "during the round: goal $GOAL, computer's sum and the checked «Computer's bit …» agree"
    # What the reader hears from here on: the changes the next click brings.
    HEARD=$(wc -l <"$EVENTS")
    # A wrong answer, whatever the goal: the bit worth 128 unless that is the goal.
    BIT=128
    ((GOAL == 128)) && BIT=64
    local k=0
    while (((128 >> k) != BIT)); do k=$((k + 1)); done
    click_client "$WID" "$(blue_x "$k")" "$BLUE_Y"
    poll_until "$E2E_TIMEOUT" "«Your bit $BIT» checked and your sum $BIT" e2e_bit_lit
    pass "a click lights «Your bit $BIT», checked, and your sum reads $BIT"
    poll_until "$E2E_TIMEOUT" "the reader to be told «Your bit $BIT» is checked" \
        e2e_told_since "$HEARD" "Your bit $BIT"$'\t'1
    local told
    told=$(tail -n +$((HEARD + 1)) "$EVENTS" | grep -c $'^Your bit [0-9]*\t[01]$')
    ((told == 1)) || fail "the reader was told of $told changes of your bits, not one: $(tail -n +$((HEARD + 1)) "$EVENTS" | grep "^Your bit " | tr '\t\n' '=|')"
    pass "the reader is told once, as it happens, that «Your bit $BIT» is checked"
}

e2e_code_read()
{
    read_tree || return 1
    local text
    text=$(field text 3 "Validation code" 5) || { E2E_SEEN="no box named «Validation code»"; return 1; }
    E2E_SEEN="«$text»"
    [[ $text == "$TOO_LOW"* ]]
}

e2e_told_since() { tail -n +$(($1 + 1)) "$EVENTS" | grep -qxF "$2"; }

e2e_summary_read()
{
    SUMMARY=$(awk -F'\t' '$2 == "label" && $6 == 1 && index($3, "You won 1 round in ") == 1 { print $3; exit }' "$TREE")
    E2E_SEEN="summary «$SUMMARY»"
    [ -n "$SUMMARY" ]
}

# The graph of one won round: a chart named, described and read as text; its
# axes read as words.
e2e_graph_read()
{
    read_tree || return 1
    local chart description values
    chart=$(awk -F'\t' '$1 == "Graph" && $2 == "chart" && $6 == 1' "$TREE")
    E2E_SEEN="chart «$chart»"
    [ "$(printf '%s\n' "$chart" | cut -f3)" = "Seconds per won round" ] || return 1
    description=$(printf '%s\n' "$chart" | cut -f4)
    values=$(printf '%s\n' "$chart" | cut -f5)
    [[ $description =~ ^1\ round\ won,\ in\ [0-9.]+\ s\.$ ]] || return 1
    [[ $values =~ ^Round\ 1:\ [0-9.]+\ s$ ]] || return 1
    [ "${description#*in }" = "${values#*: }." ] || return 1
    [ "$(seen label Seconds)" = "1 1" ] && [ "$(seen label Round)" = "1 1" ] || return 1
    [ -z "$(seen label "S e c o n d s")" ]
}

check_game_over()
{
    HEARD=$(wc -l <"$EVENTS")
    press_key "$WID" space
    wait_for_name "$WID" "$CAPTION_LOST"
    poll_until "$E2E_TIMEOUT" "the validation code box to say why there is no code" e2e_code_read
    pass "after a wrong sum the box «Validation code» reads «$TOO_LOW»"
    poll_until "$E2E_TIMEOUT" "the end-of-game area in view" e2e_area_seen "$END_AREA" "1 1"
    e2e_area_seen "$NEVER_IN_VIEW" "0 0" || fail "grown: $E2E_SEEN"
    e2e_summary_read || fail "grown: $E2E_SEEN"
    e2e_no_empty_label_read || fail "grown: $E2E_SEEN"
    local name
    for name in Exit "Play Again" "Speed Graph" "Validation Code:"; do
        poll_until "$E2E_TIMEOUT" "the reader to be told «$name» came into view" \
            e2e_told_since "$HEARD" "$name"$'\t'showing$'\t'1
    done
    e2e_told_since "$HEARD" "Beep"$'\t'showing$'\t'1 && fail "the reader was told Beep came into view"
    cp "$TREE" "$BUILD_DIR/e2e-screen-reader-grown.txt"
    pass "grown: the end-of-game area visible and showing, «$SUMMARY»; Minimize and Beep still not"
    click_client "$WID" "$GRAPH_X" "$GRAPH_Y"
    local graph
    graph=$(wait_for_window Graph) || exit 1
    poll_until "$E2E_TIMEOUT" "the graph as a chart of the won round" e2e_graph_read
    cp "$TREE" "$BUILD_DIR/e2e-screen-reader-graph.txt"
    pass "graph: chart «Seconds per won round», «$(awk -F'\t' '$2 == "chart" { print $4 }' "$TREE")», axes «Seconds» and «Round»"
    close_window "$graph"
    close_window "$WID"
    wait_game_exit "$E2E_TIMEOUT"
    [ "$GAME_STATUS" -eq 0 ] || fail "closing the window ended the game with status $GAME_STATUS"
}

main()
{
    e2e_require_tools
    [ -x "$GAME" ] || fail "no game at $GAME (build it first)"
    e2e_require_a11y
    local t0=$SECONDS
    start_x_session
    start_accessibility_bus
    # Listening before the game starts, so the game knows from the first that a
    # reader wants these events.
    "$PYTHON" "$HERE/a11y_events.py" >"$EVENTS" 2>"$EVENTS.err" &
    e2e_track $!
    poll_until "$E2E_TIMEOUT" "the event listener to start" grep -qx ready "$EVENTS"
    start_game --accessible "$LOG" "$GAME"
    check_title
    check_collapsed
    check_round_won
    check_round
    check_game_over
    printf 'e2e_screen_reader: all checks passed in %ss on %s\n' $((SECONDS - t0)) "$DISPLAY"
}

main
