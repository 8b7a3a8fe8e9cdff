#!/bin/sh
# SPDX-License-Identifier: MIT
# The scoreboard under wrk on loopback, in one run:
#   GET / at 64 and at 512 connections, requests per second, p99 latency and
#   failed requests, against nginx serving a saved copy of the same page as a
#   static file;
#   an ordinary visitor's GET / while 10,000 slow clients are held open (a
#   header byte every 3 s each), and the board's resident memory meanwhile;
#   POST /api/submit, accepted submissions per second, on SQLite and on a
#   throw-away PostgreSQL server, every commit synced;
#   on 1,000,000 entries, on SQLite and on PostgreSQL: GET / idle and with
#   300 submissions/s going on, and scores.json at random depths by offset
#   and by cursor;
#   PostgreSQL frozen with SIGSTOP under submissions;
#   three servers on one PostgreSQL behind nginx, one killed half-way.
# Usage: run_bench_board.sh BUILD_DIR
set -eu

part=main
if [ "${1:-}" = "--postgres-part" ]; then
    part=postgres
    shift
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
board=$build/quillorn-board
# The filled entries carry the version the board itself is.
version=$("$board" --version | cut -d' ' -f2)
codes=$build/tests/board/board_codes
seconds=${BENCH_SECONDS:-10}
slow_clients=${BENCH_SLOW_CLIENTS:-10000}
threads=8
# Each connection is a descriptor, here and in the board.
ulimit -n "$(ulimit -Hn)"

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Starts the board on database $1; sets board_pid and board_url. Its first
# line says where it listens; the access log after it is read and dropped.
start_board() {
    rm -f "$work/board.fifo" "$work/board.out"
    mkfifo "$work/board.fifo"
    # wrk's connections all come from one address, so the cap per address
    # is lifted.
    "$board" serve --listen 127.0.0.1:0 --max-per-minute 0 --max-connections-per-address 0 \
        --database "$1" >"$work/board.fifo" 2>"$work/board.err" &
    board_pid=$!
    (head -n 1 >"$work/board.out"; cat >/dev/null) <"$work/board.fifo" &
    for _ in $(seq 100); do
        board_url=$(sed -n 's/.*serving \(http:[^ ]*\) .*/\1/p' "$work/board.out" 2>/dev/null)
        [ -n "$board_url" ] && return 0
        kill -0 "$board_pid" 2>/dev/null || break
        sleep 0.1
    done
    cat "$work/board.err" >&2
    exit 1
}

stop_board() {
    kill "$board_pid" 2>/dev/null || true
    wait "$board_pid" 2>/dev/null || true
}

# wrk's summary at $2 connections: requests per second, the 99th percentile
# in ms, and the requests that failed (socket errors and non-2xx answers).
get_figures() {
    wrk -t$threads -c"$2" -d"${seconds}s" --latency "$1" >"$work/wrk.out"
    wrk_figures
}
wrk_figures() {
    rps=$(awk '/^Requests\/sec:/ {print $2}' "$work/wrk.out")
    p99=$(awk '$1 == "99%" {v = $2; if (v ~ /us$/) {sub("us", "", v); v /= 1000} \
        else if (v ~ /ms$/) sub("ms", "", v); else if (v ~ /s$/) {sub("s", "", v); v *= 1000}; print v}' "$work/wrk.out")
    failed=$(awk '/Socket errors:/ {gsub(",", ""); n += $4 + $6 + $8 + $10} \
        /Non-2xx/ {n += $NF} END {print n + 0}' "$work/wrk.out")
}

# Accepted submissions per second against the board at $1.
post_figures() {
    BODIES=$work/bodies.json THREADS=$threads wrk -t$threads -c64 -d"${seconds}s" \
        -s "$here/submit.lua" "$1" >"$work/post.out"
    awk '/^accepted/ {printf "%.0f\n", $2 / $6}' "$work/post.out"
}

# A million entries, written straight into the board's own schema: then
# GET / idle and with 300 submissions/s going on, scores.json at random
# depths; the figures of database $1 go to $work/large.$2.
large_figures() {
    start_board "$1"
    echo "bench-board: $2: GET / on 1,000,000 entries, idle" >&2
    get_figures "$board_url" 64
    set -- "$1" "$2" "$rps" "$p99"
    # 300 submissions a second through every row below.
    python3 "$here/paced_submit.py" "$board_url" "$work/bodies.json" 300 $((seconds * 3 + 6)) \
        >"$work/paced.out" &
    paced_pid=$!
    sleep 2
    echo "bench-board: $2: GET / on 1,000,000 entries, 300 submissions/s" >&2
    get_figures "$board_url" 64
    set -- "$@" "$rps" "$p99"
    for mode in offset after; do
        echo "bench-board: $2: scores.json by $mode at random depths, 300 submissions/s" >&2
        TOTAL=1000000 MODE=$mode wrk -t$threads -c64 -d"${seconds}s" --latency \
            -s "$here/deep.lua" "$board_url" >"$work/wrk.out"
        wrk_figures
        set -- "$@" "$rps" "$p99"
    done
    wait "$paced_pid"
    paced_pid=""
    stop_board
    board_pid=""
    set -- "$@" "$(awk '/^accepted/ {printf "%.0f\n", $2 / $6}' "$work/paced.out")"
    shift 2
    echo "$@" >"$work/large.$label"
}

if [ $part = postgres ]; then
    # Run under with_postgres.sh by the main part below.
    work=$2
    start_board "$QUILLORN_BOARD_POSTGRES"
    post_figures "$board_url" >"$work/pg.rate"
    stop_board
    echo "bench-board: filling 1,000,000 entries on PostgreSQL" >&2
    psql "$QUILLORN_BOARD_POSTGRES" -q -v ON_ERROR_STOP=1 -c "CREATE DATABASE big"
    big=$(echo "$QUILLORN_BOARD_POSTGRES" | sed 's|/postgres?|/big?|')
    "$board" list --database "$big" >/dev/null
    # Row by row the triggers would take minutes; the counts are made once.
    psql "$big" -q -v ON_ERROR_STOP=1 -v version="$version" <<'SQL'
ALTER TABLE scores DISABLE TRIGGER scores_counted;
INSERT INTO scores (code, name, score, time_ms, time_text, version, played, keyboard, received)
    SELECT 'fill-' || i, 'f' || i, 90 + i % 97, 400000 + (i * 7919) % 100000,
        to_char((400000 + (i * 7919) % 100000) / 1000.0, 'FM999990.000'), :'version', '2026-12-01',
        50, '2026-12-01T12:00:00.000Z' FROM generate_series(1::bigint, 1000000) AS i;
INSERT INTO score_totals SELECT score, COUNT(*), COUNT(*) FROM scores GROUP BY score;
INSERT INTO score_seconds SELECT score, time_ms / 1000, COUNT(*) FROM scores
    GROUP BY score, time_ms / 1000;
ALTER TABLE scores ENABLE TRIGGER scores_counted;
VACUUM ANALYZE;
SQL
    label=pg
    large_figures "$big" PostgreSQL
    exit 0
fi

for tool in wrk nginx python3; do
    command -v $tool >/dev/null || { echo "bench-board: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d /tmp/quillorn-bench-board.XXXXXX)
nginx_pid=""
cleanup() {
    [ -n "${board_pid:-}" ] && stop_board
    [ -n "${paced_pid:-}" ] && kill "$paced_pid" 2>/dev/null
    [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

echo "bench-board: making codes" >&2
"$codes" 60 --score 90 --time 400 --seed 7 --json >"$work/top.json"
"$codes" $((seconds * 12000)) --score 90 --time 400 --seed 100000 --json >"$work/bodies.json"

# A full top 50, so the page is the size a keeper's will be.
start_board "$work/board.sqlite"
python3 - "$board_url" "$work/top.json" <<'PY'
import sys, urllib.request
url, bodies = sys.argv[1], sys.argv[2]
for line in open(bodies):
    req = urllib.request.Request(url + "api/submit", line.encode(), {"Content-Type": "application/json"})
    urllib.request.urlopen(req).read()
PY
mkdir -p "$work/www"
python3 -c 'import sys, urllib.request; sys.stdout.buffer.write(urllib.request.urlopen(sys.argv[1]).read())' \
    "$board_url" >"$work/www/index.html"
page_bytes=$(wc -c <"$work/www/index.html")

for c in 64 512; do
    echo "bench-board: GET / on the board, $c connections" >&2
    get_figures "$board_url" $c
    eval "board_rps_$c=\$rps board_p99_$c=\$p99 board_failed_$c=\$failed"
done

echo "bench-board: GET / beside $slow_clients slow clients" >&2
board_port=$(echo "$board_url" | sed 's/.*:\([0-9]*\)\/$/\1/')
python3 "$here/slow_clients.py" "$board_port" "$slow_clients" "$board_pid" "$seconds" >"$work/slow.out"
read -r slow_p50 slow_p99 slow_max slow_failed slow_held slow_rss <"$work/slow.out"

# nginx from Debian with a configuration of its own: no root needed; as root
# its workers run as nobody.
nginx_port=$(free_port)
user_line=""
[ "$(id -u)" -eq 0 ] && user_line="user nobody nogroup;"
chmod 755 "$work" "$work/www"
chmod 644 "$work/www/index.html"
cat >"$work/nginx.conf" <<CONF
$user_line
worker_processes auto;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log warn;
events { worker_connections 4096; }
http {
    access_log off;
    client_body_temp_path $work/client_body;
    proxy_temp_path $work/proxy;
    fastcgi_temp_path $work/fastcgi;
    uwsgi_temp_path $work/uwsgi;
    scgi_temp_path $work/scgi;
    default_type text/html;
    server {
        listen 127.0.0.1:$nginx_port;
        root $work/www;
        index index.html;
    }
}
CONF
nginx -p "$work" -e "$work/nginx-error.log" -c "$work/nginx.conf" &
nginx_pid=$!
for _ in $(seq 100); do
    python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1)' \
        "$nginx_port" 2>/dev/null && break
    sleep 0.1
done
for c in 64 512; do
    echo "bench-board: GET / on nginx, $c connections" >&2
    get_figures "http://127.0.0.1:$nginx_port/" $c
    eval "nginx_rps_$c=\$rps nginx_p99_$c=\$p99 nginx_failed_$c=\$failed"
done
kill "$nginx_pid"; wait "$nginx_pid" 2>/dev/null || true
nginx_pid=""

echo "bench-board: POST /api/submit on SQLite" >&2
sqlite_rate=$(post_figures "$board_url")
stop_board
board_pid=""

echo "bench-board: POST /api/submit on PostgreSQL" >&2
"$here/../../tests/board/with_postgres.sh" "$0" --postgres-part "$build" "$work"
pg_rate=$(cat "$work/pg.rate")

echo "bench-board: filling 1,000,000 entries on SQLite" >&2
big=$work/big.sqlite
"$board" list --database "$big" >/dev/null
python3 - "$big" "$version" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("PRAGMA synchronous=OFF")
db.execute("""INSERT INTO scores (code, name, score, time_ms, time_text, version, played,
    keyboard, received)
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
    SELECT 'fill-' || i, 'f' || i, 90 + i % 97, 400000 + (i * 7919) % 100000,
        printf('%.3f', (400000 + (i * 7919) % 100000) / 1000.0), ?, '2026-12-01', 50,
        '2026-12-01T12:00:00.000Z' FROM n""", (sys.argv[2],))
db.commit()
PY
label=sqlite
large_figures "$big" SQLite

echo "bench-board: PostgreSQL frozen (SIGSTOP) for 8 s under submissions" >&2
"$here/../../tests/board/with_postgres.sh" python3 "$here/../../tests/board/board_hang.py" \
    "$board" "$codes" --bench | tail -n 1 >"$work/hang.json" || true

echo "bench-board: three servers behind nginx on PostgreSQL, one killed" >&2
"$here/../../tests/board/with_postgres.sh" python3 "$here/../../tests/board/three_servers.py" \
    "$board" "$codes" --seconds 30 --clients 32 --bench >"$work/three.json"


python3 - "$page_bytes" "$seconds" "$slow_clients" \
    "$board_rps_64" "$board_p99_64" "$board_failed_64" "$nginx_rps_64" "$nginx_p99_64" "$nginx_failed_64" \
    "$board_rps_512" "$board_p99_512" "$board_failed_512" "$nginx_rps_512" "$nginx_p99_512" "$nginx_failed_512" \
    "$slow_p99" "$slow_max" "$slow_failed" "$slow_held" "$slow_rss" "$sqlite_rate" "$pg_rate" \
    "$work" <<'PY'
import datetime, json, sys
size, secs, slow = sys.argv[1], sys.argv[2], int(sys.argv[3])
work = sys.argv[-1]
v = list(map(float, sys.argv[4:-1]))
rows = []
for i, c in enumerate((64, 512)):
    b_rps, b_p99, b_fail, n_rps, n_p99, n_fail = v[i * 6:i * 6 + 6]
    rows += [
        (f"GET / requests per second, {c} connections", f"{b_rps:,.0f}", f"{n_rps:,.0f}",
         f"{b_rps / n_rps:.2f}", ">= 0.9x nginx", b_rps >= 0.9 * n_rps),
        (f"GET / p99 latency, {c} connections", f"{b_p99:.2f} ms", f"{n_p99:.2f} ms",
         f"{b_p99 / n_p99:.2f}" if n_p99 else "-", "<= 2x nginx", b_p99 <= 2 * n_p99),
        (f"GET / failed requests, {c} connections", f"{b_fail:.0f}", f"{n_fail:.0f}", "-", "0",
         b_fail == 0),
    ]
s_p99, s_max, s_fail, s_held, s_rss, sq, pg = v[12:]
rows += [
    (f"GET / p99 beside {slow:,} slow clients ({s_held:,.0f} held, max {s_max:.1f} ms, "
     f"{s_fail:.0f} failed)", f"{s_p99:.2f} ms", "-", "-", "<= 50 ms", s_p99 <= 50 and s_fail == 0),
    (f"Board's resident memory beside {slow:,} slow clients", f"{s_rss / 1024:.0f} MB", "-", "-",
     "<= 128 MB", s_rss <= 128 * 1024),
    ("POST /api/submit accepted per second, SQLite, synced", f"{sq:,.0f}", "-", "-", ">= 5,000",
     sq >= 5000),
    ("POST /api/submit accepted per second, PostgreSQL, synced", f"{pg:,.0f}", "-", "-",
     ">= 2,500", pg >= 2500),
]
hang = json.load(open(work + "/hang.json"))
rows += [
    (f"PostgreSQL frozen 8 s: slowest of {hang['sent']} submissions' answers "
     f"(health 503 after {hang['health_after'] or 0:.2f} s; stored late {hang['stored_late']})",
     f"{hang['slowest']:.2f} s", "-", "-", "<= 5 s",
     hang["slowest"] <= 5 and hang["stored_late"] == 0 and (hang["health_after"] or 9) <= 2),
]
three = json.load(open(work + "/three.json"))
three_ok = (three["lost"] == 0 and three["stored_twice"] == 0
            and three["most_failed_tries_per_client"] <= 1
            and three["failed_tries_after_down"] == 0 and three["others_serving"])
rows += [
    (f"3 servers behind nginx, one killed at {three['seconds'] / 2:.0f} s of "
     f"{three['seconds']:.0f} s: views/s, accepted/s",
     f"{three['views_per_second']:,} / {three['accepted_per_second']:,}", "-", "-", "-", None),
    ("3 servers: acknowledged, lost, stored twice, most failed tries per client, after down",
     f"{three['acknowledged']:,}, {three['lost']}, {three['stored_twice']}, "
     f"{three['most_failed_tries_per_client']}, {three['failed_tries_after_down']}", "-", "-",
     "0 lost, <= 1 try", three_ok),
    ("3 servers: one address's 40 submissions at once, accepted / refused",
     f"{three['limit']['accepted']} / {three['limit']['refused']}", "-", "-", "20 / 20",
     three["limit"] == {"accepted": 20, "refused": 20}),
]
for label, db in (("sqlite", "SQLite"), ("pg", "PostgreSQL")):
    i_rps, i_p99, w_rps, w_p99, o_rps, o_p99, a_rps, a_p99, paced = map(
        float, open(f"{work}/large.{label}").read().split())
    rows += [
        (f"{db}, 1,000,000 entries: GET / requests per second, idle", f"{i_rps:,.0f}", "-", "-",
         "-", None),
        (f"{db}, 1,000,000 entries: GET / p99, idle", f"{i_p99:.2f} ms", "-", "-", "-", None),
        (f"{db}, 1,000,000 entries: GET / requests per second, {paced:.0f} submissions/s",
         f"{w_rps:,.0f}", "-", f"{w_rps / i_rps:.2f} of idle", ">= 0.5x idle",
         w_rps >= 0.5 * i_rps),
        (f"{db}, 1,000,000 entries: GET / p99, {paced:.0f} submissions/s", f"{w_p99:.2f} ms",
         "-", "-", "<= 20 ms", w_p99 <= 20),
        (f"{db}, 1,000,000 entries: scores.json at random offsets, p99 ({o_rps:,.0f}/s)",
         f"{o_p99:.2f} ms", "-", "-", "<= 20 ms", o_p99 <= 20),
        (f"{db}, 1,000,000 entries: scores.json after random cursors, p99 ({a_rps:,.0f}/s)",
         f"{a_p99:.2f} ms", "-", "-", "<= 20 ms", a_p99 <= 20),
    ]
print(f"bench-board, {datetime.date.today().isoformat()}")
print(f"| Figure ({size}-byte page, wrk {secs} s per row) | Board | nginx static | Ratio | Target | Met |")
print("|---|---|---|---|---|---|")
for name, b, n, r, t, met in rows:
    print(f"| {name} | {b} | {n} | {r} | {t} | {'-' if met is None else 'yes' if met else 'NO'} |")
PY
