#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `make bench`: every figure of the game next to a bare Qt baseline measured in
# the same run, printed as one table on standard output (progress on stderr).
#   run_bench.sh BUILD_DIR
# Start-up, memory, timer accuracy and idle CPU run in a private Xvfb + openbox
# session (tests/e2e/x_session.sh); start-up and the handlers run offscreen too.
# BENCH_RUNS sets the start-up runs per program (60).
set -u

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "bench: no build directory $1" >&2; exit 1; }
HERE=$(cd "$(dirname "$0")" && pwd)
GAME=$BUILD_DIR/quillorn
BARE=$BUILD_DIR/bench/bench_bare_window
PROBE=$BUILD_DIR/bench/libbench_startup_probe.so
CAPTION_IDLE=$(cat "$BUILD_DIR/bench/caption.txt") || { echo "bench: $1 is not configured" >&2; exit 1; }
RUNS=${BENCH_RUNS:-60}

. "$HERE/../tests/e2e/x_session.sh"

ROWS=$E2E_TMP/rows
LOGS=$BUILD_DIR/bench-logs
mkdir -p "$LOGS"
: >"$ROWS"

say() { printf 'bench: %s\n' "$*" >&2; }

# step NAME COMMAND...: runs one benchmark program, keeping its ROW lines.
step()
{
    local name=$1
    shift
    say "$name"
    "$@" >"$E2E_TMP/out" 2>"$LOGS/$name.log" || fail "$name failed (see $LOGS/$name.log)"
    grep '^ROW' "$E2E_TMP/out" >>"$ROWS"
}

# ---- idle CPU of the real program, read from /proc/PID/stat ---------------------

CLK_TCK=$(getconf CLK_TCK)
IDLE_SECONDS=5
IDLE_REPEATS=3

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
now_ns() { date +%s%N; }

# idle_row FIGURE: CPU share of one core used by the game and by the bare window
# over IDLE_REPEATS spells of IDLE_SECONDS, medians of both.
idle_row()
{
    local figure=$1 i g0 b0 g1 b1 t0 t1 game=() bare=()
    for ((i = 0; i < IDLE_REPEATS; i++)); do
        t0=$(now_ns) g0=$(cpu_ticks "$GAME_PID") b0=$(cpu_ticks "$BARE_PID")
        sleep "$IDLE_SECONDS"
        t1=$(now_ns) g1=$(cpu_ticks "$GAME_PID") b1=$(cpu_ticks "$BARE_PID")
        [ -n "$g0" ] && [ -n "$g1" ] && [ -n "$b0" ] && [ -n "$b1" ] || fail "a program ended during: $figure"
        game+=("$(awk -v d=$((g1 - g0)) -v t=$((t1 - t0)) -v hz="$CLK_TCK" 'BEGIN { print 100 * d / hz / (t / 1e9) }')")
        bare+=("$(awk -v d=$((b1 - b0)) -v t=$((t1 - t0)) -v hz="$CLK_TCK" 'BEGIN { print 100 * d / hz / (t / 1e9) }')")
    done
    printf 'ROW\t%s\t%s\tnan\tnan\t%s\tnan\tnan\t%% core\tmax 1\t%d\t%s\n' "$figure" \
        "$(printf '%s\n' "${game[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')" \
        "$(printf '%s\n' "${bare[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')" \
        "$IDLE_REPEATS" "window, one line of text" >>"$ROWS"
}

idle_cpu()
{
    say "idle CPU: title window, between rounds, game over minimized (about a minute)"
    env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$BARE" text >"$LOGS/idle-bare.log" 2>&1 &
    BARE_PID=$!
    e2e_track "$BARE_PID"
    wait_for_window "Bare" >/dev/null || exit 1

    start_game "$LOGS/idle-game.log" "$GAME"
    local title wid
    title=$(wait_for_window "Quillorn") || exit 1
    sleep 1
    idle_row "CPU over 5 s, title window idle"

    # Begin, then Start and Escape, at the places the end-to-end test uses.
    activate_window "$title"
    click_client "$title" $((168 + 65 / 2)) $((184 + 25 / 2))
    wid=$(wait_for_window "$CAPTION_IDLE") || exit 1
    sleep 1
    idle_row "CPU over 5 s, main window between rounds"

    activate_window "$wid"
    click_client "$wid" $((9 + 65 / 2)) $((128 + 25 / 2))
    wait_for_name "$wid" "Score: 0, Now playing round: 1"
    press_key "$wid" Escape
    poll_until "$E2E_TIMEOUT" "Escape to minimize the main window" is_minimized "$wid"
    # The computer's eight ticks of 2 s finish the round while minimized.
    wait_for_name "$wid" "Score: 0"
    sleep 1
    idle_row "CPU over 5 s, game over waiting minimized"
}

# ---- instructions to the title window, counted by callgrind ------------------------

# Repeatable where wall-clock times are not: the same build counts the same
# instructions on an idle machine and on a busy one. Threads are counted apart:
# the first is the one the title waits for.
callgrind_rows()
{
    if ! command -v valgrind >/dev/null 2>&1; then
        say "skipping the instruction counts: valgrind is not installed"
        return
    fi
    say "instructions to the title window (callgrind, about half a minute)"
    local name main=() all=() out
    for name in game floor text; do
        local program=("$GAME")
        [ "$name" = game ] || program=("$BARE" "$name")
        out=$E2E_TMP/callgrind.$name
        env -u WAYLAND_DISPLAY LD_PRELOAD="$PROBE" QT_QPA_PLATFORM=xcb \
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON=0 QUILLORN_PROBE_T0=0 QUILLORN_PROBE_STOP=title \
            valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$out" \
            "${program[@]}" 3>/dev/null >"$LOGS/callgrind-$name.log" 2>&1 ||
            fail "callgrind run of $name failed (see $LOGS/callgrind-$name.log)"
        main+=("$(awk '/^summary:/ { print $2 }' "$out-01")")
        all+=("$(cat "$out"-* | awk '/^summary:/ { n += $2 } END { print n }')")
    done
    local base="window, one line of text"
    printf 'ROW\t%s\t%s\tnan\tnan\t%s\tnan\tnan\tM instr\tnone\t1\t%s\n' \
        "instructions to title shown, first thread" "$(awk -v n="${main[0]}" 'BEGIN { print n / 1e6 }')" \
        "$(awk -v n="${main[2]}" 'BEGIN { print n / 1e6 }')" "$base" >>"$ROWS"
    printf 'ROW\t%s\t%s\tnan\tnan\t%s\tnan\tnan\tM instr\tnone\t1\t%s\n' \
        "instructions to title shown, first thread" "$(awk -v n="${main[0]}" 'BEGIN { print n / 1e6 }')" \
        "$(awk -v n="${main[1]}" 'BEGIN { print n / 1e6 }')" "window, no text" >>"$ROWS"
    printf 'ROW\t%s\t%s\tnan\tnan\t%s\tnan\tnan\tM instr\tnone\t1\t%s\n' \
        "instructions to title shown, all threads" "$(awk -v n="${all[0]}" 'BEGIN { print n / 1e6 }')" \
        "$(awk -v n="${all[2]}" 'BEGIN { print n / 1e6 }')" "$base" >>"$ROWS"
}

# ---- the table ------------------------------------------------------------------

print_table()
{
    awk -F'\t' '
    function target(kind, arg, unit) {
        if (kind == "none") return "-"
        if (kind == "ratio") return "<= " arg "x base"
        if (kind == "plus") return "<= base + " arg " " unit
        return "<= " arg " " unit
    }
    function met(kind, arg, v, b) {
        if (kind == "ratio") return v <= arg * b
        if (kind == "plus") return v <= b + arg
        return v <= arg
    }
    # A median with its interquartile range, when it has one.
    function spread(m, q1, q3, unit) {
        if (q1 == "nan" || q1 == "-nan") return sprintf("%.3g %s", m, unit)
        return sprintf("%.3g %s (%.3g-%.3g)", m, unit, q1, q3)
    }
    function widen(i, text) { if (length(text) > w[i]) w[i] = length(text) }
    {
        split($10, t, " ")
        n++
        cell[n, 1] = $2
        cell[n, 2] = spread($3, $4, $5, $9)
        cell[n, 3] = spread($6, $7, $8, $9)
        cell[n, 4] = ($6 > 0) ? sprintf("%.2f", $3 / $6) : "-"
        cell[n, 5] = target(t[1], t[2], $9)
        cell[n, 6] = t[1] == "none" ? "-" : met(t[1], t[2], $3 + 0, $6 + 0) ? "yes" : "NO"
        cell[n, 7] = $11
        cell[n, 8] = $12
    }
    END {
        split("Figure|Quillorn, median (IQR)|Baseline, median (IQR)|Ratio|Target|Met|N|Baseline", head, "|")
        for (c = 1; c <= 8; c++) widen(c, head[c])
        for (i = 1; i <= n; i++) for (c = 1; c <= 8; c++) widen(c, cell[i, c])
        line = "|"; rule = "|"
        for (c = 1; c <= 8; c++) {
            line = line sprintf(" %-" w[c] "s |", head[c])
            dash = sprintf("%" w[c] "s", ""); gsub(/ /, "-", dash)
            rule = rule "-" dash "-|"
        }
        print line; print rule
        for (i = 1; i <= n; i++) {
            line = "|"
            for (c = 1; c <= 8; c++)
                line = line sprintf(c == 1 || c >= 5 ? " %-" w[c] "s |" : " %" w[c] "s |", cell[i, c])
            print line
        }
    }' "$ROWS"
}

main()
{
    [ -x "$GAME" ] || fail "no game at $GAME (make build first)"
    [ -x "$BARE" ] && [ -f "$PROBE" ] || fail "no benchmark programs in $BUILD_DIR/bench (make bench builds them)"
    local t0=$SECONDS
    start_x_session
    step startup-xvfb "$BUILD_DIR/bench/bench_startup" --game "$GAME" --bare "$BARE" \
        --probe "$PROBE" --platform xcb --runs "$RUNS"
    step startup-offscreen "$BUILD_DIR/bench/bench_startup" --game "$GAME" --bare "$BARE" \
        --probe "$PROBE" --platform offscreen --runs "$RUNS"
    callgrind_rows
    step timer env QT_QPA_PLATFORM=xcb "$BUILD_DIR/bench/bench_timer"
    if [ -x "$BUILD_DIR/bench/bench_handlers" ]; then
        step handlers env QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/bench_handlers"
    else
        say "skipping the handlers: Google Benchmark (libbenchmark-dev) was not found"
    fi
    idle_cpu
    say "done in $((SECONDS - t0)) s; logs in $LOGS"
    print_table
}

main
