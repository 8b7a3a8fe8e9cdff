#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The player's history in the real game, read over the accessibility bus in a
# private X session: a first start shows no best on the title; with a history
# kept, the title shows its best; a game that beats it ends with a summary that
# says so, as a screen reader reads it; the next start, in German, shows the
# new best in German.
#   e2e_history.sh BUILD_DIR
# Exits 0 when every check passes, 1 on the first failure, 77 when the X tools
# are missing. Leaves BUILD_DIR/e2e-history-{title,game-over,title-de}.png and
# BUILD_DIR/e2e-history.log (the game's output).
set -u

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "FAIL: no build directory $1" >&2; exit 1; }
GAME=$BUILD_DIR/quillorn
LOG=$BUILD_DIR/e2e-history.log
TREE=$BUILD_DIR/e2e-history.txt
HERE=$(cd "$(dirname "$0")" && pwd)

. "$HERE/x_session.sh"
. "$HERE/a11y_read.sh"

HISTORY=$XDG_STATE_HOME/quillorn/history.json
# One game of one round won in 30 s: any round won by keys here is faster.
SLOW_GAME='{"format": "quillorn-history", "version": 1, "games": [
 {"date": "2026-12-30", "wonRounds": 1, "totalTime": 30, "secondsPerRound": 30,
  "keyboardShare": 100, "level": 1}]}'
NEW_BEST="That is a new personal best."

# label_starting PREFIX: the name of the first label on screen that begins so.
label_starting() { awk -F'\t' -v p="$1" '$6 == 1 && $2 == "label" && index($3, p) == 1 { print $3; exit }' "$TREE"; }

e2e_title_best_read()
{
    read_tree || { E2E_SEEN="no tree: $(head -c 200 "$TREE.err")"; return 1; }
    BEST=$(label_starting "$1")
    E2E_SEEN="«$BEST»"
    [ -n "$BEST" ]
}

e2e_title_without_best()
{
    read_tree || return 1
    awk -F'\t' '$2 == "push button" && $3 == "Begin"' "$TREE" | grep -q . || return 1
    BEST=$(awk -F'\t' '$1 == "Quillorn" && $2 == "label" && $3 != "" && $3 !~ /^(Default keys|Press R)/ { print $3 }' "$TREE")
    E2E_SEEN="labels besides the prompts: «$BEST»"
    [ -z "$BEST" ]
}

e2e_find_main()
{
    local wid
    wid=$(xdo search --onlyvisible --name '^Quillorn [0-9]' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && E2E_FOUND=$wid
}

e2e_summary_with()
{
    read_tree || return 1
    SUMMARY=$(label_starting "You won ")
    E2E_SEEN="summary «$SUMMARY»"
    [[ $SUMMARY == *"$1" ]]
}

quit_title()
{
    close_window "$TITLE_WID"
    wait_game_exit "$E2E_TIMEOUT"
}

check_no_best_before_a_game()
{
    start_game --accessible "$LOG" "$GAME"
    TITLE_WID=$(wait_for_window Quillorn) || exit 1
    poll_until "$E2E_TIMEOUT" "the title with nothing but its prompts" e2e_title_without_best
    [ ! -e "$HISTORY" ] || fail "a start without a game wrote $HISTORY"
    pass "before the first game the title shows no best and nothing is written"
    quit_title
}

check_best_beaten()
{
    mkdir -p "$(dirname "$HISTORY")"
    printf '%s\n' "$SLOW_GAME" >"$HISTORY"
    start_game --accessible "$LOG" "$GAME"
    TITLE_WID=$(wait_for_window Quillorn) || exit 1
    poll_until "$E2E_TIMEOUT" "the best on the title" e2e_title_best_read "Your best: "
    [ "$BEST" = "Your best: 1 round won, 30 s per round" ] || fail "the title reads «$BEST»"
    pass "the title reads the kept best: «$BEST»"
    screenshot "$BUILD_DIR/e2e-history-title.png"

    press_key "$TITLE_WID" Return
    E2E_FOUND=
    poll_until "$E2E_TIMEOUT" "the main window" e2e_find_main
    WID=$E2E_FOUND
    press_key "$WID" Return
    wait_for_name "$WID" "Score: 0, Now playing round: 1"
    play_goal_by_keys
    wait_for_name "$WID" "Score: 1, Now playing round: 2"
    press_key "$WID" Return
    wait_for_name "$WID" "Score: 1, Now playing round: 2"
    poll_until "$E2E_TIMEOUT" "the goal of round 2" e2e_goal_read
    # A wrong sum: the 128 bit, or the 64 bit where 128 is the goal.
    if ((GOAL == 128)); then press_key "$WID" s; else press_key "$WID" a; fi
    press_key "$WID" Return
    wait_for_name "$WID" "Score: 1"
    poll_until "$E2E_TIMEOUT" "the summary to say a best was beaten" e2e_summary_with " $NEW_BEST"
    pass "a round won faster than the kept best: the reader reads «$SUMMARY»"
    screenshot "$BUILD_DIR/e2e-history-game-over.png"
    local rows
    rows=$("$GAME" --history --csv | wc -l)
    [ "$rows" -eq 3 ] || fail "after the game the history holds $((rows - 1)) games, not 2"
    pass "the game is kept beside the one before it"
    close_window "$WID"
    wait_game_exit "$E2E_TIMEOUT"
}

check_new_best_in_german()
{
    local seconds
    seconds=$(sed -n 2p <("$GAME" --history --csv) | cut -d, -f4)
    start_game --accessible --lang de_DE.UTF-8 "$LOG" "$GAME"
    TITLE_WID=$(wait_for_window Quillorn) || exit 1
    poll_until "$E2E_TIMEOUT" "the best on the German title" e2e_title_best_read "Dein Rekord: "
    [[ $BEST == "Dein Rekord: 1 Runde gewonnen, "*" s pro Runde" ]] ||
        fail "the German title reads «$BEST»"
    pass "the next start, in German, reads the new best, ${seconds} s: «$BEST»"
    screenshot "$BUILD_DIR/e2e-history-title-de.png"
    quit_title
}

main()
{
    e2e_require_tools
    [ -x "$GAME" ] || fail "no game at $GAME (build it first)"
    e2e_require_a11y
    local t0=$SECONDS
    start_x_session
    start_accessibility_bus
    check_no_best_before_a_game
    check_best_beaten
    check_new_best_in_german
    printf 'e2e_history: all checks passed in %ss on %s\n' $((SECONDS - t0)) "$DISPLAY"
}

main
