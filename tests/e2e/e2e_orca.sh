#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game heard through Debian's Orca, in a private X session with a session
# bus and the accessibility bus: a round won by keys and the next lost, then
# the end-of-game area read by Tab. Orca runs with no speech server (its speech
# goes nowhere), so it never waits on a sound device; each utterance is still
# written to its debug file with Orca's own time of day, which is what the
# checks read: the goal said after the key that starts the round, while
# Submit has the focus; each bit key's new state said after the key; the won
# round and the game over's summary; the code and both addresses when Tab
# reaches them. Each delay is printed against its target (0.5 s for the goal
# and the bits, 2 s for the rest); only a delay past HEARD_LIMIT fails, since
# a loaded machine is not a slow game.
#   e2e_orca.sh BUILD_DIR
# Exits 0 when every check passes, 1 on the first failure, 77 when the X tools
# are missing. Leaves BUILD_DIR/e2e-orca-speech.txt (what Orca said, with its
# times) and BUILD_DIR/e2e-orca.log (the game's output).
set -u

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "FAIL: no build directory $1" >&2; exit 1; }
GAME=$BUILD_DIR/quillorn
LOG=$BUILD_DIR/e2e-orca.log
SPOKEN=$BUILD_DIR/e2e-orca-speech.txt
HERE=$(cd "$(dirname "$0")" && pwd)

. "$HERE/x_session.sh"
. "$HERE/a11y_read.sh"

CAPTION_TITLE="Quillorn"
CAPTION_IDLE=${QUILLORN_CAPTION:?"the main window's caption, which CTest passes"}
CAPTION_ROUND2="Score: 1, Now playing round: 2"
CAPTION_LOST="Score: 1"
# How soon after its key a reader should hear the goal or a bit's new state;
# the rest (a round judged, the game over with its code and grown window, a
# Tab) within TOLD_WITHIN. Later than HEARD_LIMIT is a failure.
HEARD_WITHIN=0.5
TOLD_WITHIN=2
HEARD_LIMIT=5
TOO_LOW="Sorry, you'll need at least a 90 to get on the scoreboard."

ORCA_DEBUG=$E2E_TMP/orca-debug.txt

# The time of day in seconds, as Orca writes it in its debug file.
now() { date +%H:%M:%S.%N | awk -F: '{ printf "%.6f\n", $1 * 3600 + $2 * 60 + $3 }'; }

# Orca's utterances as «SECONDS<tab>TEXT» lines, from its debug file.
speech()
{
    awk '/ - SPEECH OUTPUT: / {
        split($1, t, ":")
        text = $0
        sub(/^[^-]* - SPEECH OUTPUT: \047/, "", text)
        sub(/\047 ?(\{.*)?$/, "", text)
        printf "%.6f\t%s\n", t[1] * 3600 + t[2] * 60 + t[3], text
    }' "$ORCA_DEBUG"
}

start_orca()
{
    command -v orca >/dev/null 2>&1 || fail "orca is not installed (run scripts/setup.sh)"
    mkdir -p "$E2E_TMP/orca-prefs"
    # Orca runs this file of the preferences at start: each debug line is
    # written out as it comes, so the test can follow Orca as it speaks.
    cat >"$E2E_TMP/orca-prefs/orca-customizations.py" <<'EOT'
from orca import debug
if debug.debugFile:
    debug.debugFile.reconfigure(line_buffering=True)
EOT
    # A speech-dispatcher address nobody answers: Orca finds no speech server,
    # keeps speech on, and writes every utterance to its debug file.
    SPEECHD_ADDRESS="unix_socket:$E2E_TMP/no-speech-server" \
        orca --replace --disable braille --user-prefs "$E2E_TMP/orca-prefs" \
        --debug-file "$ORCA_DEBUG" >"$E2E_TMP/orca.out" 2>&1 &
    ORCA_PID=$!
    e2e_track "$ORCA_PID"
    poll_until "$E2E_TIMEOUT" "Orca to say it is on" e2e_said "Screen reader on."
}

# e2e_said TEXT [SINCE]: Orca has said something containing TEXT (since the
# time of day SINCE, in seconds).
e2e_said()
{
    kill -0 "$ORCA_PID" 2>/dev/null || fail "Orca ended: $(tail -c 300 "$E2E_TMP/orca.out")"
    [ -f "$ORCA_DEBUG" ] || return 1
    E2E_SEEN="Orca said: $(speech | tail -n 3 | cut -f2 | tr '\n' '|')"
    speech | awk -F'\t' -v t0="${2:-0}" -v want="$1" '$1 >= t0 - 0.001 && index($2, want) { found = 1 } END { exit !found }'
}

# Orca writes its debug file through a buffer: stopping it empties the buffer.
stop_orca()
{
    kill -TERM "$ORCA_PID" 2>/dev/null
    poll_until 30 "Orca to stop" e2e_gone "$ORCA_PID"
    wait "$ORCA_PID" 2>/dev/null
    e2e_untrack "$ORCA_PID"
    speech >"$SPOKEN"
    cp "$ORCA_DEBUG" "$BUILD_DIR/e2e-orca-debug.txt"
}

e2e_gone() { ! kill -0 "$1" 2>/dev/null; }

# key_at NAME KEY HEARD: presses KEY in the main window, keeps the time as
# NAME and waits, as a player listening would, until Orca has said HEARD.
key_at()
{
    local t
    t=$(now)
    press_key "$WID" "$2"
    printf '%s\t%s\n' "$1" "$t" >>"$E2E_TMP/keys.txt"
    poll_until "$E2E_TIMEOUT" "Orca to say «$3» after «$1»" e2e_said "$3" "$t"
}

key_time() { awk -F'\t' -v k="$1" '$1 == k { print $2; exit }' "$E2E_TMP/keys.txt"; }

# heard_after KEY TEXT: the first utterance containing TEXT at or after the key
# named KEY was pressed, as «DELAY<tab>TEXT»; fails when there is none.
heard_after()
{
    awk -F'\t' -v t0="$(key_time "$1")" -v want="$2" \
        '$1 >= t0 - 0.001 && index($2, want) { printf "%.3f\t%s\n", $1 - t0, $2; found = 1; exit }
         END { exit !found }' "$SPOKEN"
}

# heard_soon KEY TEXT [SECONDS]: TEXT was said within SECONDS (HEARD_WITHIN
# unless told) of KEY.
heard_soon()
{
    local got within=${3:-$HEARD_WITHIN}
    got=$(heard_after "$1" "$2") || fail "after «$1» Orca never said «$2»; it said: $(spoken_after "$1")"
    awk -v d="${got%%$'\t'*}" -v max="$HEARD_LIMIT" 'BEGIN { exit !(d <= max) }' ||
        fail "Orca said «${got#*$'\t'}» ${got%%$'\t'*} s after «$1», later than $HEARD_LIMIT s"
    awk -v d="${got%%$'\t'*}" -v max="$within" 'BEGIN { exit !(d <= max) }' ||
        echo "slow - «${got#*$'\t'}» ${got%%$'\t'*} s after «$1», past its $within s target"
    HEARD="${got#*$'\t'}" DELAY="${got%%$'\t'*}"
}

spoken_after()
{
    awk -F'\t' -v t0="$(key_time "$1")" '$1 >= t0 - 0.001 { printf "«%s» ", $2 }' "$SPOKEN" | head -c 600
}

# The round in play by keys: the goal read from the tree, its bits typed.
type_goal()
{
    poll_until "$E2E_TIMEOUT" "the goal on the accessibility bus" e2e_goal_read
    local k n=0
    for k in $(bit_keys "$GOAL"); do
        n=$((n + 1))
        key_at "bit $1.$n" "$k" "Your bit "
    done

}

play()
{
    TITLE_WID=$(wait_for_window "$CAPTION_TITLE") || exit 1
    poll_until "$E2E_TIMEOUT" "Orca to say Begin has the focus" e2e_said "Begin push button"
    activate_window "$TITLE_WID"
    press_key "$TITLE_WID" Return
    WID=$(wait_for_window "$CAPTION_IDLE") || exit 1
    poll_until "$E2E_TIMEOUT" "Orca to say Start has the focus" e2e_said "Start push button"
    activate_window "$WID"
    key_at "start 1" Return "Goal "
    type_goal 1
    GOAL1=$GOAL
    key_at "submit 1" Return "Round won"
    wait_for_name "$WID" "$CAPTION_ROUND2"
    key_at "start 2" Return "Goal "
    poll_until "$E2E_TIMEOUT" "the goal on the accessibility bus" e2e_goal_read
    GOAL2=$GOAL
    # A wrong answer whatever the goal: the bit worth 128 unless that is the goal.
    WRONG=128 WRONG_KEY=a
    ((GOAL2 == 128)) && WRONG=64 WRONG_KEY=s
    key_at "wrong bit" "$WRONG_KEY" "Your bit "
    key_at "space" space "You won"
    wait_for_name "$WID" "$CAPTION_LOST"
    poll_until "$E2E_TIMEOUT" "the validation code box to say why there is no code" e2e_code_shown
    key_at "tab 1" Tab "Validation code"
    key_at "tab 2" Tab "Scoreboard address"
    key_at "tab 3" Tab "Address to send"
    # The last Tab heard before Orca stops.
    poll_until "$E2E_TIMEOUT" "the submission address to take the focus" e2e_focus_on text "Address to send the validation code to"
}

e2e_code_shown()
{
    read_tree || return 1
    local text
    text=$(field text 3 "Validation code" 5) || return 1
    [[ $text == "$TOO_LOW"* ]]
}

# e2e_focus_on ROLE NAME: the object of that role and name has the focus.
e2e_focus_on()
{
    read_tree || return 1
    local focused
    focused=$(awk -F'\t' '$11 == 1 { print $2 "\t" $3 }' "$TREE")
    E2E_SEEN="focus on «$focused»"
    [ "$focused" = "$1"$'\t'"$2" ]
}

check()
{
    heard_soon "start 1" "Goal $GOAL1"
    local goal_heard=$HEARD goal_delay=$DELAY
    # Submit took the focus with the round, and kept it while the goal was said.
    heard_after "start 1" "Submit push button" >/dev/null ||
        fail "Submit was not said to have the focus in round 1: $(spoken_after "start 1")"
    local focus_after
    focus_after=$(awk -F'\t' -v t0="$(key_time "start 1")" -v t1="$(key_time "bit 1.1")" \
        '$1 >= t0 && $1 < t1 && / push button\.$/ && !/^[^\t]*\tSubmit push button/' "$SPOKEN")
    [ -z "$focus_after" ] || fail "the focus left Submit during round 1: $focus_after"
    pass "round 1: «$goal_heard» ${goal_delay} s after Start, Submit holding the focus"
    local n k value
    n=0
    for ((k = 0; k < 8; k++)); do
        value=$((128 >> k))
        ((GOAL1 & value)) || continue
        n=$((n + 1))
        heard_soon "bit 1.$n" "Your bit $value on"
        pass "bit key $n: «$HEARD» ${DELAY} s after the key"
    done
    heard_soon "submit 1" "Round won in " "$TOLD_WITHIN"
    pass "the won round: «$HEARD» ${DELAY} s after Enter"
    heard_soon "start 2" "Goal $GOAL2"
    pass "round 2: «$HEARD» ${DELAY} s after Start"
    heard_soon "wrong bit" "Your bit $WRONG on"
    pass "a wrong bit: «$HEARD» ${DELAY} s after the key"
    heard_soon "space" "You won 1 round in " "$TOLD_WITHIN"
    pass "game over, the focus on Beep out of view: «$HEARD» ${DELAY} s after Space"
    heard_soon "tab 1" "$TOO_LOW" "$TOLD_WITHIN"
    pass "Tab: «$HEARD»"
    heard_soon "tab 2" "Scoreboard address" "$TOLD_WITHIN"
    heard_after "tab 2" "http" >/dev/null || fail "the scoreboard's address was not read: $(spoken_after "tab 2")"
    pass "Tab: «$HEARD»"
    heard_soon "tab 3" "Address to send the validation code to" "$TOLD_WITHIN"
    pass "Tab: «$HEARD»"
}

main()
{
    e2e_require_tools
    [ -x "$GAME" ] || fail "no game at $GAME (build it first)"
    e2e_require_a11y
    local t0=$SECONDS
    start_x_session --wm openbox
    start_accessibility_bus
    start_orca
    : >"$E2E_TMP/keys.txt"
    start_game --accessible "$LOG" "$GAME"
    play
    stop_orca
    check
    close_window "$WID"
    wait_game_exit "$E2E_TIMEOUT"
    [ "$GAME_STATUS" -eq 0 ] || fail "closing the window ended the game with status $GAME_STATUS"
    printf 'e2e_orca: all checks passed in %ss on %s\n' $((SECONDS - t0)) "$DISPLAY"
}

main
