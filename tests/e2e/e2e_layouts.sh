#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bit keys on the keyboard layouts players have, in a private X session:
# us, fr, de, ru and gr, set with setxkbmap, and physical keys pressed by their
# X keycodes, so each types what that layout puts there. What lights is read
# over the accessibility bus: your sum and the checked state of each bit.
#   e2e_layouts.sh BUILD_DIR
# Exits 0 when every check passes, 1 on the first failure, 77 when the X tools
# are missing. Leaves BUILD_DIR/e2e-layout-ru.png (A S D F pressed on the
# Russian layout), BUILD_DIR/e2e-layouts.txt (the last tree read) and
# BUILD_DIR/e2e-layouts.log (the game's output).
set -u

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "FAIL: no build directory $1" >&2; exit 1; }
GAME=$BUILD_DIR/quillorn
LOG=$BUILD_DIR/e2e-layouts.log
TREE=$BUILD_DIR/e2e-layouts.txt
HERE=$(cd "$(dirname "$0")" && pwd)
# Debian's own interpreter, which the accessibility bindings are installed for.
PYTHON=/usr/bin/python3

. "$HERE/x_session.sh"

CAPTION_TITLE="Quillorn"
CAPTION_IDLE=${QUILLORN_CAPTION:?"the main window's caption, which CTest passes"}
CAPTION_ROUND1="Score: 0, Now playing round: 1"
BLUE_SUM_TIP="The sum of your clicks"

# Physical keys, as X numbers them (evdev code + 8): the same place on every
# layout, whatever it types there.
KEY_Q=24 KEY_W=25 KEY_E=26 KEY_R=27 KEY_U=30 KEY_I=31 KEY_O=32 KEY_P=33
KEY_A=38 KEY_S=39 KEY_D=40 KEY_F=41 KEY_J=44 KEY_K=45 KEY_L=46 KEY_SEMICOLON=47
KEY_COMMA=59

set_layout()
{
    setxkbmap -display "$DISPLAY" "$1" || fail "setxkbmap cannot set the layout $1"
    local now
    now=$(setxkbmap -display "$DISPLAY" -query | awk '/^layout:/ { print $2 }')
    [ "$now" = "$1" ] || fail "the layout is «$now» after setxkbmap $1"
}

read_tree()
{
    timeout 60 "$PYTHON" "$HERE/a11y_tree.py" "$GAME_PID" >"$TREE.new" 2>"$TREE.err" || return 1
    mv "$TREE.new" "$TREE"
}

trim() { local v=$1; v=${v#"${v%%[! ]*}"}; printf '%s' "${v%"${v##*[! ]}"}"; }

# e2e_lit SUM: the tree shows your sum as SUM and exactly its bits checked.
e2e_lit()
{
    read_tree || { E2E_SEEN="no tree: $(head -c 200 "$TREE.err")"; return 1; }
    local sum checked expected='' k
    sum=$(awk -F'\t' -v tip="$BLUE_SUM_TIP" '$6 == 1 && $2 == "label" && $4 == tip { print $3; exit }' "$TREE")
    sum=$(trim "$sum")
    checked=$(awk -F'\t' '$6 == 1 && $2 == "check box" && index($3, "Your bit ") == 1 && $8 == 1 {
        sub(/^Your bit /, "", $3); sub(/,.*/, "", $3); printf "%s ", $3 }' "$TREE")
    for ((k = 0; k < 8; k++)); do
        (($1 & (128 >> k))) && expected+="$((128 >> k)) "
    done
    E2E_SEEN="your sum «$sum», bits checked: ${checked:-none}"
    [ "$sum" = "$1" ] && [ "$checked" = "$expected" ]
}

# open_round LAYOUT: the game started on LAYOUT, Begin and Start from the
# keyboard; sets WID. Enter is the same key on every layout.
open_round()
{
    set_layout "$1"
    start_game --accessible "$LOG.$1" "$GAME"
    local title
    title=$(wait_for_window "$CAPTION_TITLE") || exit 1
    activate_window "$title"
    press_key "$title" Return
    WID=$(wait_for_window "$CAPTION_IDLE") || exit 1
    activate_window "$WID"
    press_key "$WID" Return
    wait_for_name "$WID" "$CAPTION_ROUND1"
}

# press KEYCODE...: physical keys, one at a time, into the main window.
press() { local k; for k in "$@"; do press_key "$WID" "$k"; done; }

expect_lit()
{
    poll_until "$E2E_TIMEOUT" "your sum $1 and its bits checked" e2e_lit "$1"
}

end_game()
{
    close_window "$WID"
    wait_game_exit "$E2E_TIMEOUT"
    [ "$GAME_STATUS" -eq 0 ] || fail "closing the window ended the game with status $GAME_STATUS"
}

# Submit holds the bit keys, and shows it: a blue band four pixels in from its
# left and right edges (Submit is 65 x 25 pixels at (264, 128)).
check_focus_mark()
{
    local ox oy x colour
    read -r ox oy < <(client_origin "$WID") || fail "window $WID is gone"
    for x in $((264 + 4)) $((264 + 65 - 1 - 4)); do
        colour=$(convert "$1" -format "%[pixel:p{$((ox + x)),$((oy + 128 + 12))}]" info:)
        case $colour in
        blue | 'srgb(0,0,255)') ;;
        *) fail "Submit holds the focus but shows $colour where its focus mark goes" ;;
        esac
    done
    pass "Submit, holding the focus, shows its blue focus mark"
}

# The default keys a s d f j k l ; on each layout. Keys typing a one-byte
# character keep it; others count as the US key in the same place.
check_us()
{
    open_round us
    press $KEY_A $KEY_S $KEY_D $KEY_F $KEY_J $KEY_K $KEY_L $KEY_SEMICOLON
    expect_lit 255
    pass "us: the home row lights all eight bits"
    end_game
}

check_fr()
{
    open_round fr
    # AZERTY: the A key types q (no bit), the Q key a (128), the comma key ; (1).
    press $KEY_A
    press $KEY_Q $KEY_S $KEY_D $KEY_F $KEY_COMMA
    expect_lit 241
    pass "fr: bit 128 is on the key that types a, bit 1 on the key that types ;"
    end_game
}

check_de()
{
    open_round de
    # QWERTZ: the semicolon key types ö, a key of its own that toggles nothing.
    press $KEY_A $KEY_S $KEY_D $KEY_F $KEY_SEMICOLON
    expect_lit 240
    pass "de: a s d f light 128 to 16; ö is not ;"
    end_game
}

check_ru()
{
    open_round ru
    press $KEY_A $KEY_S $KEY_D $KEY_F
    expect_lit 240
    screenshot "$BUILD_DIR/e2e-layout-ru.png"
    pass "ru: the keys that type ф ы в а light 128, 64, 32 and 16"
    check_focus_mark "$BUILD_DIR/e2e-layout-ru.png"
    press $KEY_J $KEY_K $KEY_L $KEY_SEMICOLON
    expect_lit 255
    pass "ru: о л д ж light 8, 4, 2 and 1"
    end_game
}

check_gr()
{
    open_round gr
    # The semicolon key is a dead accent on the Greek layout: it types nothing
    # yet, so it counts as the US key there.
    press $KEY_A $KEY_S $KEY_D $KEY_F $KEY_SEMICOLON
    expect_lit 241
    pass "gr: α σ δ φ and the dead accent light 128, 64, 32, 16 and 1"
    end_game
}

# Keys chosen on a Russian layout are the US keys in their places, and stay
# those keys when the player switches to a Latin layout during the game.
check_remap_ru()
{
    set_layout ru
    start_game --accessible "$LOG.remap" "$GAME"
    local title
    title=$(wait_for_window "$CAPTION_TITLE") || exit 1
    activate_window "$title"
    press_key "$title" $KEY_R
    press_key "$title" $KEY_Q $KEY_W $KEY_E $KEY_R $KEY_U $KEY_I $KEY_O $KEY_P
    WID=$(wait_for_window "$CAPTION_IDLE") || exit 1
    pass "ru: the key that types к starts remapping, eight keys open the main window"
    activate_window "$WID"
    press_key "$WID" Return
    wait_for_name "$WID" "$CAPTION_ROUND1"
    press $KEY_Q $KEY_W
    expect_lit 192
    set_layout us
    press $KEY_E $KEY_A
    expect_lit 224
    pass "ru remap: й ц light 128 and 64; on us, e lights 32 and a nothing"
    end_game
}

main()
{
    e2e_require_tools
    [ -x "$GAME" ] || fail "no game at $GAME (build it first)"
    command -v setxkbmap >/dev/null 2>&1 || fail "setxkbmap is not installed (run scripts/setup.sh)"
    "$PYTHON" -c 'import pyatspi' 2>/dev/null ||
        fail "$PYTHON cannot import pyatspi (run scripts/setup.sh)"
    local t0=$SECONDS
    start_x_session
    start_accessibility_bus
    check_us
    check_fr
    check_de
    check_ru
    check_gr
    check_remap_ru
    printf 'e2e_layouts: all checks passed in %ss on %s\n' $((SECONDS - t0)) "$DISPLAY"
}

main
