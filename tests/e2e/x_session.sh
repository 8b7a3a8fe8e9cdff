# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034
# Sourced by the end-to-end scripts (bash): a private X server with a window
# manager, and small helpers that drive the game the way a player does.
#
# Everything here waits until what it waits for has happened, with a generous
# bound for a loaded machine; a wait that runs out ends the script through fail
# with one line saying what never happened.

E2E_TIMEOUT=${E2E_TIMEOUT:-90}   # seconds any single wait may take at most
E2E_PIDS=()                      # processes this session started, killed on exit
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quillorn-e2e.XXXXXX") || exit 1
# The games the tests play go into a history of their own, never the developer's.
export XDG_STATE_HOME="$E2E_TMP/state"

fail()
{
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

pass()
{
    printf 'ok - %s\n' "$*"
}

# Exit code CTest reads as "skipped".
skip()
{
    printf 'SKIP: %s\n' "$*" >&2
    exit 77
}

e2e_track() { E2E_PIDS+=("$1"); }

e2e_untrack()
{
    local keep=() p
    for p in "${E2E_PIDS[@]}"; do
        [ "$p" = "$1" ] || keep+=("$p")
    done
    E2E_PIDS=("${keep[@]}")
}

# Newest first, so the game goes before its window manager and X server.
e2e_cleanup()
{
    local i pid n
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill -0 "$pid" 2>/dev/null || continue
        kill -TERM "$pid" 2>/dev/null
        for ((n = 0; n < 40; n++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    E2E_PIDS=()
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# poll_until SECONDS WHAT COMMAND...: retries COMMAND until it succeeds.
# A COMMAND may leave what it saw last in E2E_SEEN for the timeout message.
poll_until()
{
    local limit=$1 what=$2
    shift 2
    E2E_SEEN=
    # SECONDS ticks whole seconds; one more keeps the wait at least LIMIT long.
    local deadline=$((SECONDS + limit + 1))
    while :; do
        "$@" && return 0
        ((SECONDS < deadline)) ||
            fail "timed out after ${limit}s waiting for $what${E2E_SEEN:+ (last seen: $E2E_SEEN)}"
        sleep 0.05
    done
}

# xdotool can block on a server that stops answering; never let it.
xdo() { timeout 5 xdotool "$@"; }

e2e_require_tools()
{
    command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (scripts/setup.sh installs it)"
    command -v xdotool >/dev/null 2>&1 || skip "xdotool is not installed (scripts/setup.sh installs it)"
    local t
    for t in openbox xdpyinfo xprop xwininfo import timeout flock "$@"; do
        command -v "$t" >/dev/null 2>&1 || fail "$t is not installed (run scripts/setup.sh)"
    done
}

e2e_display_up() { xdpyinfo -display "$1" >/dev/null 2>&1; }

e2e_wm_up()
{
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id # 0x'
}

# Display numbers are shared by every session on the machine. A number is ours
# while we hold its lock (flock, taken atomically, held by this script and
# everything it starts, so it is released only when the last of them is gone);
# the X server's own claim on the number's socket then keeps out servers that
# know nothing of our locks: the loser of that race exits and we move on.
E2E_LOCK_DIR=${TMPDIR:-/tmp}/quillorn-x-displays

e2e_lock_display()
{
    local fd
    exec {fd}>"$E2E_LOCK_DIR/$1.lock" || return 1
    if flock -n "$fd"; then
        E2E_DISPLAY_LOCK=$fd
        return 0
    fi
    exec {fd}>&-
    return 1
}

e2e_unlock_display()
{
    [ -n "${E2E_DISPLAY_LOCK:-}" ] || return 0
    exec {E2E_DISPLAY_LOCK}>&-
    E2E_DISPLAY_LOCK=
}

# e2e_start_xvfb N: starts Xvfb on :N and returns once it listens (it writes
# its number to -displayfd then), or returns 1 as soon as it exits instead.
e2e_start_xvfb()
{
    local n=$1 fifo=$E2E_TMP/xvfb-$1.fd fd pid got='' deadline
    rm -f "$fifo"
    mkfifo "$fifo" || fail "cannot make $fifo"
    # Both ends ours, so opening never blocks.
    exec {fd}<>"$fifo"
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -displayfd 3 \
        3>"$fifo" >"$E2E_TMP/xvfb-$n.log" 2>&1 &
    pid=$!
    e2e_track "$pid"
    deadline=$((SECONDS + E2E_TIMEOUT + 1))
    while ((SECONDS < deadline)); do
        IFS= read -r -t 1 got <&"$fd" && break
        got=''
        kill -0 "$pid" 2>/dev/null || break
    done
    exec {fd}>&-
    rm -f "$fifo"
    if [ "$got" = "$n" ]; then
        E2E_XVFB_PID=$pid
        return 0
    fi
    if kill -0 "$pid" 2>/dev/null; then
        fail "timed out after ${E2E_TIMEOUT}s waiting for Xvfb on :$n ($(tail -n 2 "$E2E_TMP/xvfb-$n.log" | tr '\n' ' '))"
    fi
    wait "$pid" 2>/dev/null
    e2e_untrack "$pid"
    return 1
}

# e2e_wait_root_property SECONDS PROPERTY REGEX: waits, woken by the X events
# that report each change, for a property of the root window to match REGEX.
# xprop may subscribe just after a change it then never reports, so the
# property is also read once a second while nothing arrives.
e2e_root_property_is() { [[ $(xprop -root "$1" 2>/dev/null) =~ $2 ]]; }
e2e_wait_root_property()
{
    local limit=$1 prop=$2 re=$3 spy spy_pid line deadline found=1
    # Every property: xprop cannot watch one whose name the server has not seen yet.
    exec {spy}< <(exec timeout "$limit" xprop -root -spy 2>/dev/null)
    spy_pid=$!
    deadline=$((SECONDS + limit + 1))
    local status
    while ((SECONDS < deadline)); do
        IFS= read -r -t 1 line <&"$spy"
        status=$?
        if ((status == 0)); then
            [[ $line == "$prop("* && $line =~ $re ]] && found=0 && break
            continue
        fi
        ((status > 128)) || sleep 1 # the spy has ended; only the reading is left
        e2e_root_property_is "$prop" "$re" && found=0 && break
    done
    exec {spy}<&-
    kill "$spy_pid" 2>/dev/null
    return "$found"
}

# start_x_session [--wm openbox|xfwm4|i3|none]: starts Xvfb on a display of
# our own from :90 up and the window manager on it (openbox unless told), and
# exports DISPLAY; E2E_WM names the window manager.
start_x_session()
{
    E2E_WM=openbox
    if [ "${1:-}" = --wm ]; then
        E2E_WM=$2
        shift 2
    fi
    case $E2E_WM in
    openbox | none) e2e_require_tools ;;
    xfwm4) e2e_require_tools xfwm4 dbus-daemon ;;
    i3) e2e_require_tools i3 ;;
    *) fail "start_x_session: no window manager called $E2E_WM" ;;
    esac
    mkdir -p "$E2E_LOCK_DIR" 2>/dev/null && chmod 1777 "$E2E_LOCK_DIR" 2>/dev/null
    local n found=''
    for ((n = 90; n < 200; n++)); do
        e2e_lock_display "$n" || continue
        if e2e_start_xvfb "$n"; then
            found=$n
            break
        fi
        e2e_unlock_display
    done
    [ -n "$found" ] || fail "no free X display between :90 and :199"
    e2e_display_up ":$found" || fail "Xvfb on :$found does not answer"

    export DISPLAY=":$found"
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    unset WAYLAND_DISPLAY
    # Keep the window manager and the game off the developer's own settings.
    export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_CACHE_HOME="$E2E_TMP/cache" XDG_DATA_HOME="$E2E_TMP/data"
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"

    local log=$E2E_TMP/$E2E_WM.log
    case $E2E_WM in
    openbox)
        e2e_openbox_config >"$E2E_TMP/rc.xml"
        openbox --sm-disable --config-file "$E2E_TMP/rc.xml" >"$log" 2>&1 &
        ;;
    xfwm4)
        # xfwm4 reads its settings over a session bus.
        start_session_bus
        xfwm4 --compositor=off --sm-client-disable >"$log" 2>&1 &
        ;;
    i3)
        e2e_i3_config >"$E2E_TMP/i3.config"
        i3 -c "$E2E_TMP/i3.config" >"$log" 2>&1 &
        ;;
    none) return 0 ;;
    esac
    E2E_WM_PID=$!
    e2e_track "$E2E_WM_PID"
    e2e_wait_root_property "$E2E_TIMEOUT" _NET_SUPPORTING_WM_CHECK 'window id # 0x' ||
        fail "timed out after ${E2E_TIMEOUT}s waiting for $E2E_WM to manage $DISPLAY ($(tail -n 3 "$log" | tr '\n' ' '))"
}

# No bar, Alt+F4 closes as on the other desktops; windows tile unless their
# size hints fix their size.
e2e_i3_config()
{
    cat <<'EOF'
# i3 config file (v4)
font pango:monospace 8
focus_on_window_activation focus
bindsym Mod1+F4 kill
EOF
}

# Only what the tests lean on: Alt+F4 closes like the title bar's close box,
# a click focuses, new windows get the focus, iconify is instant; the title
# bar's buttons do what Debian's own configuration has them do (a mouse
# section replaces all of openbox's bindings).
e2e_openbox_config()
{
    cat <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <theme><animateIconify>no</animateIconify></theme>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Iconify">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Click"><action name="Iconify"/></mousebind>
    </context>
    <context name="Maximize">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/><action name="Unshade"/></mousebind>
      <mousebind button="Middle" action="Press"><action name="Focus"/><action name="Raise"/><action name="Unshade"/></mousebind>
      <mousebind button="Right" action="Press"><action name="Focus"/><action name="Raise"/><action name="Unshade"/></mousebind>
      <mousebind button="Left" action="Click"><action name="ToggleMaximize"/></mousebind>
      <mousebind button="Middle" action="Click"><action name="ToggleMaximize"><direction>vertical</direction></action></mousebind>
      <mousebind button="Right" action="Click"><action name="ToggleMaximize"><direction>horizontal</direction></action></mousebind>
    </context>
    <context name="Close">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/><action name="Unshade"/></mousebind>
      <mousebind button="Left" action="Click"><action name="Close"/></mousebind>
    </context>
  </mouse>
</openbox_config>
EOF
}

# start_game [--scale FACTOR] [--accessible] [--lang LOCALE] LOG PROGRAM [ARGS...]:
# runs the game on our display; sets GAME_PID. --scale sets QT_SCALE_FACTOR, as
# on a high-density screen; --accessible shows its controls on the
# accessibility bus (start_accessibility_bus first); --lang plays it in the
# language of LOCALE (de_DE.UTF-8, say), English by default. None of them leaks
# in from outside.
start_game()
{
    local scale=() accessible=0 lang=C.UTF-8
    while :; do
        case $1 in
        --scale) scale=("QT_SCALE_FACTOR=$2"); shift 2 ;;
        --lang) lang=$2; shift 2 ;;
        --accessible)
            [ -n "${E2E_A11Y_BUS:-}" ] || fail "start_game --accessible needs start_accessibility_bus"
            accessible=1
            shift
            ;;
        *) break ;;
        esac
    done
    local log=$1 attempt
    shift
    for attempt in 1 2; do
        env -u WAYLAND_DISPLAY -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS \
            -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_FONT_DPI -u QT_STYLE_OVERRIDE \
            -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="$lang" \
            QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=$accessible "${scale[@]}" \
            "$@" >"$log" 2>&1 &
        GAME_PID=$!
        e2e_track "$GAME_PID"
        # Under heavy load an X server that answers us refused the game's first
        # connection once in many runs: that refusal is the server's, so the
        # game starts once more, and says so. A second one is left to the test.
        ((attempt == 1)) || return 0
        e2e_game_refused "$log" || return 0
        printf 'note: the game could not open %s, which answers; starting it again\n' \
            "$DISPLAY" >&2
        wait "$GAME_PID" 2>/dev/null
        e2e_untrack "$GAME_PID"
    done
}

# e2e_game_refused LOG: waits until the game has a window or has ended, and
# tells whether it ended refused by a display that answers.
e2e_game_refused()
{
    local deadline=$((SECONDS + E2E_TIMEOUT + 1))
    while ((SECONDS < deadline)); do
        if e2e_exited "$GAME_PID"; then
            grep -q 'cannot open the display' "$1" 2>/dev/null && e2e_display_up "$DISPLAY"
            return
        fi
        [ -n "$(xdo search --pid "$GAME_PID" 2>/dev/null | head -n 1)" ] && return 1
        sleep 0.05
    done
    return 1
}

E2E_A11Y_LAUNCHER=/usr/libexec/at-spi-bus-launcher

e2e_a11y_bus_up() { xprop -root AT_SPI_BUS 2>/dev/null | grep -q 'unix:'; }

# start_accessibility_bus: a session bus of our own and the accessibility bus
# beside it, as a desktop with a screen reader has them; exports
# DBUS_SESSION_BUS_ADDRESS. Call it after start_x_session and before the game.
# The registry daemon that the accessibility bus starts ends with that bus.
# start_session_bus: a session bus of our own; exports DBUS_SESSION_BUS_ADDRESS.
# Returns at once if this session has one already.
start_session_bus()
{
    [ -n "${E2E_SESSION_BUS:-}" ] && return 0
    command -v dbus-daemon >/dev/null 2>&1 || fail "dbus-daemon is not installed (run scripts/setup.sh)"
    local fifo=$E2E_TMP/session-bus.fd fd address=''
    mkfifo "$fifo" || fail "cannot make $fifo"
    exec {fd}<>"$fifo"
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$E2E_TMP/session-bus" \
        --print-address=3 3>"$fifo" >"$E2E_TMP/dbus.log" 2>&1 &
    e2e_track $!
    IFS= read -r -t "$E2E_TIMEOUT" address <&"$fd"
    exec {fd}>&-
    rm -f "$fifo"
    [ -n "$address" ] || fail "timed out after ${E2E_TIMEOUT}s waiting for the session bus to start"
    DBUS_SESSION_BUS_ADDRESS=$address
    E2E_SESSION_BUS=$address
    export DBUS_SESSION_BUS_ADDRESS
}

start_accessibility_bus()
{
    [ -x "$E2E_A11Y_LAUNCHER" ] || fail "$E2E_A11Y_LAUNCHER is missing (run scripts/setup.sh)"
    start_session_bus
    "$E2E_A11Y_LAUNCHER" --launch-immediately >"$E2E_TMP/at-spi.log" 2>&1 &
    e2e_track $!
    e2e_wait_root_property "$E2E_TIMEOUT" AT_SPI_BUS 'unix:' ||
        fail "timed out after ${E2E_TIMEOUT}s waiting for the accessibility bus to start"
    E2E_A11Y_BUS=$DBUS_SESSION_BUS_ADDRESS
}

e2e_exited() { ! kill -0 "$1" 2>/dev/null; }

# wait_game_exit SECONDS: waits for the game to end; sets GAME_STATUS.
wait_game_exit()
{
    poll_until "$1" "the game (pid $GAME_PID) to exit" e2e_exited "$GAME_PID"
    wait "$GAME_PID"
    GAME_STATUS=$?
    e2e_untrack "$GAME_PID"
}

# Extended-regex form of a literal caption, for xdotool search.
e2e_regex_literal() { printf '%s' "$1" | sed 's/[][\.^$*+?(){}|/]/\\&/g'; }

e2e_find_window()
{
    local wid
    wid=$(xdo search --onlyvisible --name "^$(e2e_regex_literal "$1")\$" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && E2E_FOUND=$wid
}

# wait_for_window NAME: prints the id of a visible window captioned exactly NAME.
wait_for_window()
{
    E2E_FOUND=
    poll_until "$E2E_TIMEOUT" "a window captioned «$1»" e2e_find_window "$1"
    printf '%s\n' "$E2E_FOUND"
}

# window_name WID [PROPERTY]: the caption as the window manager reads it
# (_NET_WM_NAME by default; WM_NAME for the legacy one).
window_name()
{
    local prop=${2:-_NET_WM_NAME} line
    # In UTF-8, which the C locale of a test would have written as octal escapes.
    line=$(LC_ALL=C.UTF-8 xprop -id "$1" -notype "$prop" 2>/dev/null) || return 1
    case $line in
    *' = "'*) ;;
    *) return 1 ;;
    esac
    line=${line#*= \"}
    line=${line%\"}
    line=${line//\\\"/\"}
    printf '%s\n' "${line//\\\\/\\}"
}

# wait_for_name WID NAME: bounded wait for the caption to become NAME.
e2e_name_is()
{
    E2E_SEEN="«$(window_name "$1")»"
    [ "$E2E_SEEN" = "«$2»" ]
}
wait_for_name()
{
    poll_until "$E2E_TIMEOUT" "window $1 to be captioned «$2»" e2e_name_is "$1" "$2"
}

# client_size WID: WIDTHxHEIGHT of the client area, frame excluded.
client_size()
{
    xwininfo -id "$1" 2>/dev/null | awk '
        /^ *Width:/  { w = $2 }
        /^ *Height:/ { h = $2 }
        END { if (w == "" || h == "") exit 1; print w "x" h }'
}

# client_origin WID: root coordinates of the client area's top-left pixel.
client_origin()
{
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        END { if (x == "" || y == "") exit 1; print x " " y }'
}

# wait_for_size WID WIDTHxHEIGHT: bounded wait for the client area to reach that size.
e2e_size_is()
{
    E2E_SEEN=$(client_size "$1")
    [ "$E2E_SEEN" = "$2" ]
}
wait_for_size()
{
    poll_until "$E2E_TIMEOUT" "window $1 to measure $2" e2e_size_is "$1" "$2"
}

# map_state WID: IsViewable, IsUnMapped or IsUnviewable.
map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ { print $3 }'; }

# Iconic by ICCCM WM_STATE or hidden by EWMH; openbox sets both.
is_minimized()
{
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic' ||
        xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_HIDDEN'
}

is_restored()
{
    ! is_minimized "$1" && [ "$(map_state "$1")" = IsViewable ]
}

e2e_pointer_at()
{
    local loc
    loc=$(xdo getmouselocation --shell 2>/dev/null) || return 1
    case $loc in
    *"X=$1"*"Y=$2"*) return 0 ;;
    esac
    return 1
}

# Without a window manager nobody keeps _NET_ACTIVE_WINDOW: the focus is the
# X server's own.
e2e_is_active()
{
    if [ "${E2E_WM:-openbox}" = none ]; then
        [ "$(xdo getwindowfocus 2>/dev/null)" = "$1" ]
    else
        [ "$(xdo getactivewindow 2>/dev/null)" = "$1" ]
    fi
}

# activate_window WID: raises and focuses it (un-minimizing it if need be).
activate_window()
{
    if [ "${E2E_WM:-openbox}" = none ]; then
        xdo windowraise "$1" 2>/dev/null
        xdo windowfocus --sync "$1" 2>/dev/null
    else
        xdo windowactivate "$1" 2>/dev/null
    fi
    poll_until "$E2E_TIMEOUT" "window $1 to become active" e2e_is_active "$1"
}

# click_client WID X Y: a left click at client-area pixel (X, Y).
click_client()
{
    local ox oy
    read -r ox oy < <(client_origin "$1") || fail "window $1 is gone"
    xdo mousemove --window "$1" "$2" "$3" >/dev/null 2>&1 || fail "cannot move the pointer over window $1"
    poll_until "$E2E_TIMEOUT" "the pointer to reach ($2, $3) in window $1" \
        e2e_pointer_at $((ox + $2)) $((oy + $3))
    xdo click 1 || fail "cannot click in window $1"
}

# press_key WID KEY...: types through the real keyboard path into WID,
# which is focused first, as a player would have it.
press_key()
{
    local wid=$1
    shift
    e2e_is_active "$wid" || activate_window "$wid"
    xdo key --clearmodifiers "$@" || fail "cannot press $* in window $wid"
}

# close_window WID: Alt+F4 through the window manager, which asks the window
# to close (WM_DELETE_WINDOW) exactly as the title bar's close box does.
close_window()
{
    press_key "$1" alt+F4
}

screenshot()
{
    timeout 60 import -window root "$1" 2>/dev/null || fail "cannot save a screenshot to $1"
}
