#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a command against a throw-away PostgreSQL server of its own: a fresh
# cluster in a temporary folder, listening on a Unix socket only, removed
# afterwards. The command finds it in QUILLORN_BOARD_POSTGRES.
# PostgreSQL refuses to run as root, so as root the server runs as nobody.
# Usage: with_postgres.sh COMMAND [ARGS...]
set -eu

bindir=""
for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && bindir=$d
done
if [ -z "$bindir" ]; then
    echo "with_postgres: PostgreSQL's initdb is missing (apt-get install postgresql)" >&2
    exit 1
fi

dir=$(mktemp -d /tmp/quillorn-pg.XXXXXX)
as_owner=""
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$dir"
    as_owner="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
fi
chmod 0755 "$dir"

stop() {
    if [ -f "$dir/data/postmaster.pid" ]; then
        (cd "$dir" && $as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1) || true
    fi
    rm -rf "$dir"
}
trap stop EXIT INT TERM

cd "$dir"
$as_owner "$bindir/initdb" -D "$dir/data" -U board -A trust -E UTF8 --locale=C.UTF-8 \
    --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
# -w waits until the server takes connections; no TCP port at all.
$as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $dir -c max_connections=200 -c shared_buffers=32MB" start \
    >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
cd - >/dev/null

QUILLORN_BOARD_POSTGRES="postgresql://board@/postgres?host=$dir"
export QUILLORN_BOARD_POSTGRES
status=0
"$@" || status=$?
exit $status
