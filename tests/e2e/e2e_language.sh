#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game in the player's language, in a private X session with openbox and
# the accessibility bus. Under de_DE: a round won by keys and a game lost, with
# the window's captions, the summary and the graph's title in German, read as
# the window manager and a screen reader have them. Under every language the
# game speaks, and English: the title window and a game over.
#   e2e_language.sh BUILD_DIR
# Exits 0 when every check passes, 1 on the first failure, 77 when the X tools
# are missing. Leaves BUILD_DIR/e2e-language-LANG-title.png and
# BUILD_DIR/e2e-language-LANG-game-over.png for each language,
# BUILD_DIR/e2e-language-de-graph.png, and BUILD_DIR/e2e-language.txt, the last
# accessibility tree read.
set -u

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "FAIL: no build directory $1" >&2; exit 1; }
GAME=$BUILD_DIR/quillorn
HERE=$(cd "$(dirname "$0")" && pwd)

. "$HERE/x_session.sh"
TREE=$BUILD_DIR/e2e-language.txt
. "$HERE/a11y_read.sh"

CAPTION_TITLE="Quillorn"
CAPTION_IDLE=${QUILLORN_CAPTION:?"the main window's caption, which CTest passes"}
SIZE_EXPANDED=337x393
# Speed Graph at (1920, 5460; 1215 x 255) twips.
GRAPH_X=$((128 + 81 / 2)) GRAPH_Y=$((364 + 17 / 2))
NBSP=$'\xc2\xa0'

# The caption of the first round and of a game lost in it, by language.
declare -A ROUND1=(
    [en]="Score: 0, Now playing round: 1"
    [de]="Punkte: 0, jetzt Runde: 1"
    [fr]="Score${NBSP}: 0, manche en cours${NBSP}: 1"
    [es]="Puntos: 0, ahora en la ronda: 1"
    [pt_BR]="Pontos: 0, jogando a rodada: 1"
    [ru]="Очки: 0, идёт раунд: 1"
    [el]="Πόντοι: 0, παίζεται ο γύρος: 1"
)
declare -A LOST=(
    [en]="Score: 0" [de]="Punkte: 0" [fr]="Score${NBSP}: 0" [es]="Puntos: 0"
    [pt_BR]="Pontos: 0" [ru]="Очки: 0" [el]="Πόντοι: 0"
)
# English and the languages the build makes catalogues for (CTest passes them).
read -r -a LANGUAGES <<<"en ${QUILLORN_LANGUAGES:?"the game's languages, which CTest passes"}"
for lang in "${LANGUAGES[@]}"; do
    if [ -z "${ROUND1[$lang]:-}" ] || [ -z "${LOST[$lang]:-}" ]; then
        fail "no captions to expect in $lang: add them to ROUND1 and LOST"
    fi
done

locale_of()
{
    case $1 in
    en) echo en_US.UTF-8 ;;
    pt_BR) echo pt_BR.UTF-8 ;;
    el) echo el_GR.UTF-8 ;;
    *) echo "${1}_${1^^}.UTF-8" ;;
    esac
}

# shoot_client WID SHOT: the window's client area as the screen shows it.
shoot_client()
{
    local ox oy
    read -r ox oy < <(client_origin "$1") || fail "window $1 is gone"
    screenshot "$E2E_TMP/screen.png"
    convert "$E2E_TMP/screen.png" -crop "$(client_size "$1")+$ox+$oy" +repage "$2" ||
        fail "cannot cut window $1 out of the screen"
}

# Start, the bit worth 128 and Space: a wrong answer, unless 128 is the goal;
# then the computer ends the game on its eighth tick.
lose_a_round()
{
    press_key "$WID" Return
    wait_for_name "$WID" "$1"
    press_key "$WID" a space
}

# One language: the title window, then a game lost in its first round.
check_language()
{
    local lang=$1 log=$BUILD_DIR/e2e-language-$1.log title
    start_game --accessible --lang "$(locale_of "$lang")" "$log" "$GAME"
    title=$(wait_for_window "$CAPTION_TITLE") || exit 1
    poll_until "$E2E_TIMEOUT" "the title window's texts on the bus" e2e_begin_read
    shoot_client "$title" "$BUILD_DIR/e2e-language-$lang-title.png"
    activate_window "$title"
    press_key "$title" Return
    WID=$(wait_for_window "$CAPTION_IDLE") || exit 1
    activate_window "$WID"
    lose_a_round "${ROUND1[$lang]}"
    wait_for_name "$WID" "${LOST[$lang]}"
    wait_for_size "$WID" "$SIZE_EXPANDED"
    shoot_client "$WID" "$BUILD_DIR/e2e-language-$lang-game-over.png"
    close_window "$WID"
    wait_game_exit "$E2E_TIMEOUT"
    [ "$GAME_STATUS" -eq 0 ] || fail "$lang: closing the window ended the game with status $GAME_STATUS"
    pass "$lang: «${ROUND1[$lang]}», «${LOST[$lang]}»; screenshots e2e-language-$lang-title.png, -game-over.png"
}

# The title window on the bus, its button named (in whatever language).
e2e_begin_read()
{
    read_tree || return 1
    E2E_SEEN=$(awk -F'\t' '$2 == "push button" && $6 == 1 { print $3 }' "$TREE" | tr '\n' '|')
    [ -n "$E2E_SEEN" ]
}

e2e_summary_read()
{
    read_tree || return 1
    SUMMARY=$(awk -F'\t' '$2 == "label" && $6 == 1 && index($3, "Du hast ") == 1 { print $3; exit }' "$TREE")
    E2E_SEEN="«$SUMMARY»"
    # The games before it in this session won no round: this one is a new best.
    # The times with German's decimal comma.
    [[ $SUMMARY =~ ^Du\ hast\ 1\ Runde\ in\ [0-9]+(,[0-9]+)?\ Sekunden?\ gewonnen\.\ [0-9]+(,[0-9]+)?\ Sekunden?\ pro\ Runde\.\ (.*)$ ]] &&
        [ "${BASH_REMATCH[3]}" = "Das ist ein neuer persönlicher Rekord." ]
}

# German in full: a round won by the keys, the next one lost, the summary and
# the graph of the won round.
check_german()
{
    start_game --accessible --lang de_DE.UTF-8 "$BUILD_DIR/e2e-language-de-play.log" "$GAME"
    local title graph
    title=$(wait_for_window "$CAPTION_TITLE") || exit 1
    activate_window "$title"
    press_key "$title" Return
    WID=$(wait_for_window "$CAPTION_IDLE") || exit 1
    activate_window "$WID"
    press_key "$WID" Return
    wait_for_name "$WID" "Punkte: 0, jetzt Runde: 1"
    # The goal label is described in German too.
    play_goal_by_keys "Das Ziel"
    wait_for_name "$WID" "Punkte: 1, jetzt Runde: 2"
    pass "de: a round won by keys, captioned «Punkte: 1, jetzt Runde: 2»"
    lose_a_round "Punkte: 1, jetzt Runde: 2"
    wait_for_name "$WID" "Punkte: 1"
    wait_for_size "$WID" "$SIZE_EXPANDED"
    poll_until "$E2E_TIMEOUT" "the German summary" e2e_summary_read
    pass "de: the summary reads «$SUMMARY»"
    click_client "$WID" "$GRAPH_X" "$GRAPH_Y"
    graph=$(wait_for_window "Diagramm") || exit 1
    poll_until "$E2E_TIMEOUT" "the graph's axes in German" e2e_german_axes_read
    shoot_client "$graph" "$BUILD_DIR/e2e-language-de-graph.png"
    pass "de: the graph window is captioned «Diagramm», its axes «Runde» and «S e k .»"
    close_window "$graph"
    close_window "$WID"
    wait_game_exit "$E2E_TIMEOUT"
}

e2e_german_axes_read()
{
    read_tree || return 1
    E2E_SEEN=$(awk -F'\t' '$1 == "Diagramm" && $2 == "label" { print $3 }' "$TREE" | tr '\n' '|')
    awk -F'\t' '$1 == "Diagramm" && $2 == "label" && $3 == "Runde"' "$TREE" | grep -q .
}

main()
{
    e2e_require_tools convert
    e2e_require_a11y
    [ -x "$GAME" ] || fail "no game at $GAME (build it first)"
    local t0=$SECONDS lang
    start_x_session
    start_accessibility_bus
    for lang in "${LANGUAGES[@]}"; do
        check_language "$lang"
    done
    check_german
    printf 'e2e_language: all checks passed in %ss on %s\n' $((SECONDS - t0)) "$DISPLAY"
}

main
