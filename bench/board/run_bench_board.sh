#!/bin/sh
# SPDX-License-Identifier: MIT
# The scoreboard under wrk on loopback, in one run:
#   GET / at 64 and at 512 connections, requests per second, p99 latency and
#   failed requests, against nginx serving a saved copy of the same page as a
#   static file;
#   an ordinary visitor's GET / while 10,000 slow clients are held open (a
#   header byte every 3 s each), and the board's resident memory meanwhile;
#   POST /api/submit, accepted submissions per second, on SQLite and on a
#   throw-away PostgreSQL server.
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

if [ $part = postgres ]; then
    # Run under with_postgres.sh by the main part below.
    work=$2
    start_board "$QUILLORN_BOARD_POSTGRES"
    post_figures "$board_url" >"$work/pg.rate"
    stop_board
    exit 0
fi

for tool in wrk nginx python3; do
    command -v $tool >/dev/null || { echo "bench-board: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d /tmp/quillorn-bench-board.XXXXXX)
nginx_pid=""
cleanup() {
    [ -n "${board_pid:-}" ] && stop_board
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

python3 - "$page_bytes" "$seconds" "$slow_clients" \
    "$board_rps_64" "$board_p99_64" "$board_failed_64" "$nginx_rps_64" "$nginx_p99_64" "$nginx_failed_64" \
    "$board_rps_512" "$board_p99_512" "$board_failed_512" "$nginx_rps_512" "$nginx_p99_512" "$nginx_failed_512" \
    "$slow_p99" "$slow_max" "$slow_failed" "$slow_held" "$slow_rss" "$sqlite_rate" "$pg_rate" <<'PY'
import sys
size, secs, slow = sys.argv[1], sys.argv[2], int(sys.argv[3])
v = list(map(float, sys.argv[4:]))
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
    ("POST /api/submit accepted per second, SQLite", f"{sq:,.0f}", "-", "-", ">= 1,777", sq >= 1777),
    ("POST /api/submit accepted per second, PostgreSQL", f"{pg:,.0f}", "-", "-", ">= 848", pg >= 848),
]
print(f"| Figure ({size}-byte page, wrk {secs} s per row) | Board | nginx static | Ratio | Target | Met |")
print("|---|---|---|---|---|---|")
for name, b, n, r, t, met in rows:
    print(f"| {name} | {b} | {n} | {r} | {t} | {'-' if met is None else 'yes' if met else 'NO'} |")
PY
