#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game on high-density screens: at QT_SCALE_FACTOR 1, 1.5 and 2 the same
# layout in logical pixels, bit faces scaled without smoothing, status lines
# neither blurred away nor clipped.
#   e2e_scale.sh BUILD_DIR
# Exits 0 when every check passes, 1 on the first failure, 77 when the X tools
# are missing. Leaves BUILD_DIR/e2e-scale-<factor>.png, the main window during
# a round at each factor, for a human to look at.
set -u

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "FAIL: no build directory $1" >&2; exit 1; }
GAME=$BUILD_DIR/quillorn

. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/a11y_read.sh"

FACTORS="1 1.5 2"
CAPTION_TITLE="Quillorn"
CAPTION_IDLE=${QUILLORN_CAPTION:?"the main window's caption, which CTest passes"}
CAPTION_ROUND1="Score: 0, Now playing round: 1"
# Client areas in logical pixels.
TITLE_W=407 TITLE_H=225
MAIN_W=337 MAIN_H=182
# Control centres in logical pixels: Begin on the title, Start on the main window.
BEGIN_X=$((168 + 65 / 2)) BEGIN_Y=$((184 + 25 / 2))
START_X=$((9 + 65 / 2)) START_Y=$((128 + 25 / 2))
# The faces of the bit worth 128: 27 x 32 pixel art centred on a 33 x 39 button.
RED_FACE_X=11 RED_FACE_Y=11
BLUE_FACE_X=11 BLUE_FACE_Y=83
FACE_W=27 FACE_H=32
# Status lines (left, top, width, height): Projected Score, left aligned, and
# Computer Delay, centred; the first three pixels of the latter lie under Start.
PROJECTED="8 160 153 17"
DELAY="75 144 188 17"

# dev FACTOR LOGICAL...: device pixels, rounded to the nearest.
dev()
{
    local f=$1
    shift
    awk -v f="$f" 'BEGIN { for (i = 1; i < ARGC; i++) printf "%s%d", (i > 1 ? " " : ""), int(ARGV[i] * f + 0.5) }' "$@"
}

# tenths N: N tenths as a number with one decimal.
tenths() { printf '%d.%d' $(($1 / 10)) $(($1 % 10)); }

# near A B: the two differ by at most one device pixel.
near() { (($1 - $2 <= 1 && $2 - $1 <= 1)); }

# check_size WID LOGICAL_W LOGICAL_H FACTOR WHAT
check_size()
{
    local size w h ew eh
    size=$(client_size "$1") || fail "cannot measure the $5"
    w=${size%x*} h=${size#*x}
    read -r ew eh < <(dev "$4" "$2" "$3")
    if ! near "$w" "$ew" || ! near "$h" "$eh"; then
        fail "at scale $4 the $5 measures $size, not ${ew}x${eh} (${2}x${3} logical)"
    fi
}

# colours SHOT X Y W H: the number of distinct colours in that rectangle.
colours() { convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -format %k info:; }

# ink SHOT X Y W H: "LEFT RIGHT" of the white ink in that rectangle, in its own
# pixels, or nothing when there is none.
ink()
{
    local box
    box=$(convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -channel RGB -threshold 70% +channel \
        -separate -evaluate-sequence Min -bordercolor black -border 1 -format '%@' info:) || return 1
    case $box in
    *x*+*+*) ;;
    *) return 1 ;;
    esac
    local w=${box%%x*} rest=${box#*+}
    local x=${rest%%+*}
    ((w > 0 && w < $4 + 2)) || return 1
    echo "$((x - 1)) $((x - 1 + w - 1))"
}

# The face of a bit, inside by one device pixel so that no bevel or ground is in it.
face_colours()
{
    local shot=$1 f=$2 x y w h
    read -r x y w h < <(dev "$f" "$3" "$4" "$FACE_W" "$FACE_H")
    colours "$shot" $((x + 1)) $((y + 1)) $((w - 2)) $((h - 2))
}

# Ink of a status line, with the left and right in logical pixels from the
# label's own edges, times 10 for one decimal.
line_ink()
{
    local shot=$1 f=$2 left top width height x y w h l r
    read -r left top width height <<<"$3"
    read -r x y w h < <(dev "$f" "$left" "$top" "$width" "$height")
    read -r l r < <(ink "$shot" "$x" "$y" "$w" "$h") || return 1
    awk -v l="$l" -v r="$r" -v w="$w" -v f="$f" \
        'BEGIN { printf "%d %d %d\n", l * 10 / f, (w - 1 - r) * 10 / f, (r - l + 1) * 10 / f }'
}

# The main window's round is painted once the faces show their art: shoots the
# screen and crops the main window, at ORIGIN, into SHOT.
e2e_faces_painted()
{
    screenshot "$SHOT_FULL"
    convert "$SHOT_FULL" -crop "${SHOT_SIZE}+${ORIGIN_X}+${ORIGIN_Y}" +repage "$SHOT" ||
        fail "cannot crop the main window from $SHOT_FULL"
    local n
    n=$(face_colours "$SHOT" "$F" "$RED_FACE_X" "$RED_FACE_Y") || return 1
    E2E_SEEN="$n colours on the red face"
    ((n >= 4))
}

# e2e_reader_place WID CAPTION: the frame a screen reader finds under CAPTION
# lies where the window system has the window's client area, to a pixel.
e2e_reader_place()
{
    read_tree || { E2E_SEEN="no tree: $(head -c 200 "$TREE.err")"; return 1; }
    local corner size ox oy cs
    corner=$(awk -F'\t' -v c="$2" '$2 == "frame" && $1 == c { print $12; exit }' "$TREE")
    size=$(awk -F'\t' -v c="$2" '$2 == "frame" && $1 == c { print $9; exit }' "$TREE")
    read -r ox oy < <(client_origin "$1") || return 1
    cs=$(client_size "$1") || return 1
    E2E_SEEN="the reader's frame at $corner, $size; the window's client area at $ox,$oy, $cs"
    awk -v a="$corner,$size" -v b="$ox,$oy,$cs" 'BEGIN {
        gsub(/x/, ",", a); gsub(/x/, ",", b)
        n = split(a, p, ","); split(b, q, ",")
        if (n != 4) exit 1
        for (i = 1; i <= 4; i++) if (p[i] - q[i] > 1 || q[i] - p[i] > 1) exit 1
    }'
}

check_factor()
{
    F=$1
    local log=$BUILD_DIR/e2e-scale-$F.log
    SHOT_FULL=$E2E_TMP/scale-$F.png
    start_game --accessible --scale "$F" "$log" "$GAME"
    TITLE_WID=$(wait_for_window "$CAPTION_TITLE") || exit 1
    check_size "$TITLE_WID" "$TITLE_W" "$TITLE_H" "$F" "title window"
    activate_window "$TITLE_WID"
    local x y
    read -r x y < <(dev "$F" "$BEGIN_X" "$BEGIN_Y")
    click_client "$TITLE_WID" "$x" "$y"
    WID=$(wait_for_window "$CAPTION_IDLE") || exit 1
    check_size "$WID" "$MAIN_W" "$MAIN_H" "$F" "main window"
    poll_until "$E2E_TIMEOUT" "the reader's place of the main window to be its place on screen at scale $F" \
        e2e_reader_place "$WID" "$CAPTION_IDLE"
    pass "scale $F: a screen reader finds the main window where it is on screen ($E2E_SEEN)"
    activate_window "$WID"
    read -r x y < <(dev "$F" "$START_X" "$START_Y")
    click_client "$WID" "$x" "$y"
    wait_for_name "$WID" "$CAPTION_ROUND1"
    read -r ORIGIN_X ORIGIN_Y < <(client_origin "$WID") || fail "window $WID is gone"
    SHOT=$BUILD_DIR/e2e-scale-$F.png
    SHOT_SIZE=$(dev "$F" "$MAIN_W" "$MAIN_H" | tr ' ' x)
    poll_until "$E2E_TIMEOUT" "the round to be painted at scale $F" e2e_faces_painted
    local shot=$SHOT

    local red blue
    red=$(face_colours "$shot" "$F" "$RED_FACE_X" "$RED_FACE_Y")
    blue=$(face_colours "$shot" "$F" "$BLUE_FACE_X" "$BLUE_FACE_Y")
    # Pixel art of at most 16 colours stays so when scaled without smoothing at
    # a whole factor; between whole factors the faces are drawn afresh, with
    # gradients and smooth curves (tst_density compares them with the drawing
    # for the factor, pixel by pixel), and only must not be blank.
    ((red >= 4 && blue >= 4)) || fail "at scale $F the faces have $red and $blue colours (blank?)"
    if [ "${F%.*}" = "$F" ]; then
        ((red <= 16)) || fail "at scale $F the red face has $red colours (smoothed?)"
        ((blue <= 16)) || fail "at scale $F the blue face has $blue colours (smoothed?)"
        pass "scale $F: pixel-art faces of $red and $blue colours"
    else
        pass "scale $F: faces drawn for the factor, of $red and $blue colours"
    fi

    local what pattern left right width
    for what in projected delay; do
        if [ $what = projected ]; then pattern=$PROJECTED; else pattern=$DELAY; fi
        read -r left right width < <(line_ink "$shot" "$F" "$pattern") ||
            fail "at scale $F the $what line shows no white text"
        # At least half a logical pixel of ground on either side: not clipped.
        ((left >= 5 && right >= 5)) ||
            fail "at scale $F the $what line is clipped ($(tenths "$left") and $(tenths "$right") px to spare)"
        WIDTHS[$what.$F]=$width
    done
    pass "scale $F: status lines $(tenths "${WIDTHS[projected.$F]}") and $(tenths "${WIDTHS[delay.$F]}") logical pixels wide, unclipped"

    close_window "$WID"
    wait_game_exit "$E2E_TIMEOUT"
    [ "$GAME_STATUS" -eq 0 ] || fail "at scale $F the game ended with status $GAME_STATUS"
}

# A text laid out for logical pixels is as wide at every factor, within a pixel.
check_widths()
{
    local what f base w
    for what in projected delay; do
        base=${WIDTHS[$what.1]}
        for f in $FACTORS; do
            w=${WIDTHS[$what.$f]}
            ((w - base <= 10 && base - w <= 10)) ||
                fail "the $what line is $(tenths "$w") logical pixels wide at scale $f, $(tenths "$base") at 1"
        done
    done
    pass "status lines keep their logical width at every factor"
}

main()
{
    e2e_require_tools
    [ -x "$GAME" ] || fail "no game at $GAME (build it first)"
    local t0=$SECONDS f
    declare -gA WIDTHS=()
    e2e_require_a11y
    start_x_session
    start_accessibility_bus
    for f in $FACTORS; do
        check_factor "$f"
    done
    check_widths
    printf 'e2e_scale: all checks passed in %ss on %s; screenshots %s\n' $((SECONDS - t0)) \
        "$DISPLAY" "$BUILD_DIR/e2e-scale-{1,1.5,2}.png"
}

main
