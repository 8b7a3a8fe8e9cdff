#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a command against a throw-away PostgreSQL server of its own: a fresh
# cluster in a temporary folder, listening on a Unix socket only, removed
# afterwards. The command finds it in QUILLORN_BOARD_POSTGRES, and in
# QUILLORN_BOARD_POSTGRES_CTL a script that stops it at once, as a crash
# would ("stop"), and starts it again ("start").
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

# -w waits until the server takes connections; no TCP port at all.
cat >"$dir/ctl" <<EOF
#!/bin/sh
cd "$dir" || exit 1
case "\$1" in
stop) exec $as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop ;;
start) exec $as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $dir -c max_connections=200 -c shared_buffers=32MB" start ;;
esac
exit 2
EOF
chmod 0755 "$dir/ctl"

# shellcheck disable=SC2317 # run by the trap below
stop() {
    if [ -f "$dir/data/postmaster.pid" ]; then
        "$dir/ctl" stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}
trap stop EXIT INT TERM

cd "$dir"
$as_owner "$bindir/initdb" -D "$dir/data" -U board -A trust -E UTF8 --locale=C.UTF-8 \
    --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
"$dir/ctl" start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
cd - >/dev/null

QUILLORN_BOARD_POSTGRES="postgresql://board@/postgres?host=$dir"
QUILLORN_BOARD_POSTGRES_CTL="$dir/ctl"
export QUILLORN_BOARD_POSTGRES QUILLORN_BOARD_POSTGRES_CTL
status=0
"$@" || status=$?
exit $status
