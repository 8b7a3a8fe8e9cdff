# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced after x_session.sh: reads the running game (GAME_PID) as a screen
# reader does, over the accessibility bus (start_accessibility_bus first, and
# start the game with --accessible). TREE is where the last reading is kept.

# Debian's own interpreter, which the accessibility bindings are installed for.
PYTHON=/usr/bin/python3
A11Y_TREE_PY=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/a11y_tree.py
TREE=${TREE:-$E2E_TMP/a11y-tree.txt}

e2e_require_a11y()
{
    "$PYTHON" -c 'import pyatspi' 2>/dev/null ||
        fail "$PYTHON cannot import pyatspi (run scripts/setup.sh)"
}

# Reads the game's accessibility tree into TREE (see a11y_tree.py for its lines).
read_tree()
{
    timeout 60 "$PYTHON" "$A11Y_TREE_PY" "$GAME_PID" >"$TREE.new" 2>"$TREE.err" || return 1
    mv "$TREE.new" "$TREE"
}

# field ROLE COLUMN VALUE WANTED: column WANTED of the first object on screen of
# that role whose column COLUMN is VALUE (2 role, 3 name, 4 description, 5 text).
field()
{
    awk -F'\t' -v role="$1" -v col="$2" -v value="$3" -v want="$4" \
        '$6 == 1 && $2 == role && $col == value { print $want; found = 1; exit }
         END { exit !found }' "$TREE"
}

# described TIP: the name of the label on screen that the tool tip TIP describes.
described() { field label 4 "$1" 3; }

# The names of the push buttons on screen that start with PREFIX, one a line.
buttons() { awk -F'\t' -v p="$1" '$6 == 1 && $2 == "push button" && index($3, p) == 1 { print $3 }' "$TREE"; }

# The bits on screen whose names start with PREFIX, «NAME<tab>CHECKED» a line.
bits() { awk -F'\t' -v p="$1" '$6 == 1 && $2 == "check box" && index($3, p) == 1 { print $3 "\t" $8 }' "$TREE"; }

trim() { local v=$1; v=${v#"${v%%[! ]*}"}; printf '%s' "${v%"${v##*[! ]}"}"; }

# The caption of each top-level window of the game, one a line.
window_captions() { awk -F'\t' '$2 == "frame" && $6 == 1 { print $1 }' "$TREE"; }

# frame_size CAPTION: WIDTHxHEIGHT of the window on screen with that caption.
frame_size() { awk -F'\t' -v c="$1" '$2 == "frame" && $6 == 1 && $1 == c { print $9; exit }' "$TREE"; }

# e2e_goal_read [TIP]: the goal of the round in play, as the goal label reads
# it (the label TIP describes, "The Goal" unless told); sets GOAL.
# shellcheck disable=SC2034 # E2E_SEEN is for poll_until, in x_session.sh
e2e_goal_read()
{
    read_tree || { E2E_SEEN="no tree: $(head -c 200 "$TREE.err")"; return 1; }
    local goal
    goal=$(trim "$(described "${1:-The Goal}")") || { E2E_SEEN="no goal label"; return 1; }
    E2E_SEEN="goal «$goal»"
    [[ $goal =~ ^[0-9]+$ ]] && ((goal >= 1 && goal <= 255)) || return 1
    GOAL=$goal
}

# The default keys for the bits 128 down to 1, as xdotool names them.
E2E_BIT_KEYS=(a s d f j k l semicolon)

# bit_keys VALUE: the default keys that light VALUE, one a word.
bit_keys()
{
    local k keys=()
    for ((k = 0; k < 8; k++)); do
        (($1 & (128 >> k))) && keys+=("${E2E_BIT_KEYS[k]}")
    done
    printf '%s\n' "${keys[*]}"
}

# play_goal_by_keys [TIP]: reads the goal (see e2e_goal_read) and types its bits
# into the main window WID with the default keys; Enter submits.
play_goal_by_keys()
{
    poll_until "$E2E_TIMEOUT" "the goal on the accessibility bus" e2e_goal_read "${1:-The Goal}"
    local k
    for k in $(bit_keys "$GOAL"); do
        press_key "$WID" "$k"
    done
    press_key "$WID" Return
}
