# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by e2e_desktop.sh after x_session.sh: the buttons a window manager
# draws on a window's title bar, found on the screen and pressed with the mouse
# as a player presses them.

# title_bar WID SHOT: the window's frame above its client area, as drawn;
# nothing where the window manager draws no frame.
title_bar()
{
    local extents left top ox oy size
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^[^=]*= //p' | tr -d ' ')
    [ -n "$extents" ] || return 0
    IFS=, read -r left _ top _ <<<"$extents"
    read -r ox oy < <(client_origin "$1") || return 0
    size=$(client_size "$1")
    screenshot "$E2E_TMP/bar.png"
    convert "$E2E_TMP/bar.png" -crop "$((${size%x*} + 2 * left))x$top+$((ox - left))+$((oy - top))" +repage "$2" ||
        fail "cannot cut the title bar of window $1 from the screen"
}

# button_centres BAR: the middle column of each button drawn at the right end
# of a title bar (see title_bar), right to left, one a line: columns of its
# middle band with a pixel far darker or lighter than the rest of the column,
# grouped where they lie within 3 columns of each other; the caption, centred,
# stays clear of the last 84 columns.
button_centres()
{
    local w h
    w=$(identify -format %w "$1") && h=$(identify -format %h "$1") || return 1
    convert "$1" -crop "84x$((h / 2))+$((w - 88))+$((h / 4))" +repage -colorspace gray -depth 8 txt:- |
        awk -F'[(),: ]+' -v origin=$((w - 88)) 'NR > 1 {
                x = $1; g = $4 + 0
                if (!(x in lo) || g < lo[x]) lo[x] = g
                if (!(x in hi) || g > hi[x]) hi[x] = g
            }
            END {
                n = 0; last = -10
                for (x = 0; x < 84; x++)
                    if (hi[x] - lo[x] > 70) {
                        if (x - last > 3) first[++n] = x
                        end[n] = x; last = x
                    }
                for (i = n; i >= 1; i--) print origin + int((first[i] + end[i]) / 2)
            }'
}

# press_bar_button WID COLUMN [MOUSE_BUTTON]: a click (left by default) on the
# title bar of WID, at COLUMN of the bar (see title_bar), half way down.
press_bar_button()
{
    local extents left top ox oy x y
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^[^=]*= //p' | tr -d ' ')
    [ -n "$extents" ] || fail "window $1 has no frame to click on"
    IFS=, read -r left _ top _ <<<"$extents"
    read -r ox oy < <(client_origin "$1") || fail "window $1 is gone"
    x=$((ox - left + $2)) y=$((oy - top / 2))
    xdo mousemove "$x" "$y" >/dev/null 2>&1 || fail "cannot move the pointer to ($x, $y)"
    poll_until "$E2E_TIMEOUT" "the pointer to reach ($x, $y) on the title bar of $1" e2e_pointer_at "$x" "$y"
    xdo click "${3:-1}" || fail "cannot click on the title bar of window $1"
}

e2e_shaded() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SHADED; }
e2e_unshaded() { ! e2e_shaded "$1"; }

e2e_maximized() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED; }

# try_bar_buttons WID WHAT SIZE LAYOUT CENTRES: presses every button but close
# (which the caller presses when the game allows) and checks each does what it
# shows. LAYOUT names the buttons right to left (close, minimize, shade, or
# inert for a box that must do nothing), CENTRES their columns in the same
# order. An inert box is pressed with each mouse button before the next
# minimize: the window manager handles the clicks in order, so once the window
# is minimized the inert box has had its chance, and the window must not have
# changed (SIZE, its client area, and no maximized state).
try_bar_buttons()
{
    local wid=$1 what=$2 size=$3 layout centres i inert=0
    read -r -a layout <<<"$4"
    read -r -a centres <<<"$5"
    for i in "${!layout[@]}"; do
        case ${layout[i]} in
        close) ;;
        inert)
            press_bar_button "$wid" "${centres[i]}" 1
            press_bar_button "$wid" "${centres[i]}" 2
            press_bar_button "$wid" "${centres[i]}" 3
            inert=1
            ;;
        minimize)
            press_bar_button "$wid" "${centres[i]}"
            poll_until "$E2E_TIMEOUT" "the minimize box to minimize $what" is_minimized "$wid"
            if ((inert)); then
                e2e_maximized "$wid" && fail "the inert box of $what maximized it"
                [ "$(client_size "$wid")" = "$size" ] ||
                    fail "the inert box of $what resized it to $(client_size "$wid")"
                pass "$E2E_WM: the box beside minimize on $what does nothing, with any mouse button"
                inert=0
            fi
            activate_window "$wid"
            poll_until "$E2E_TIMEOUT" "$what to be shown again" is_restored "$wid"
            pass "$E2E_WM: the minimize box minimizes $what, and it comes back"
            ;;
        shade)
            press_bar_button "$wid" "${centres[i]}"
            poll_until "$E2E_TIMEOUT" "the shade box to roll up $what" e2e_shaded "$wid"
            press_bar_button "$wid" "${centres[i]}"
            poll_until "$E2E_TIMEOUT" "the shade box to roll $what down again" e2e_unshaded "$wid"
            pass "$E2E_WM: the shade box rolls $what up and down"
            ;;
        *) fail "no title-bar button called ${layout[i]}" ;;
        esac
    done
    ((inert == 0)) || fail "the inert box of $what has no minimize box after it to check it against"
    [ "$(client_size "$wid")" = "$size" ] || fail "$what measures $(client_size "$wid") after its buttons, not $size"
}
