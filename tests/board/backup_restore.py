#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A backup taken while a board serves about 300 submissions a second,
restored into a fresh database: it holds every entry acknowledged before the
backup began, the backup and the restored file pass SQLite's integrity_check
(on PostgreSQL, the restored counts agree with the entries), and a board on
the restored database goes on numbering after the last entry; on SQLite a
backup over the database itself is refused.

On SQLite by default; under with_postgres.sh (QUILLORN_BOARD_POSTGRES set)
on PostgreSQL, restored into a new database on the same server.
Usage: backup_restore.py QUILLORN_BOARD BOARD_CODES [--rate R]
Prints its figures as one line of JSON."""
import argparse
import http.client
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

from board_process import Board, code_of, stored_codes, submissions

WAIT = 10  # seconds, for any one answer or command


class Client(threading.Thread):
    """Submits at a steady pace on one kept-alive connection; notes when
    each 201 arrived."""

    def __init__(self, port, bodies, interval, stop):
        super().__init__()
        self.port, self.bodies, self.interval, self.stop = port, bodies, interval, stop
        self.acknowledged = []  # (time answered, code)
        self.failed = 0

    def run(self):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=WAIT)
        due = time.monotonic()
        for body in self.bodies:
            if self.stop.is_set():
                break
            try:
                conn.request("POST", "/api/submit", body, {"Content-Type": "application/json"})
                answer = conn.getresponse()
                answer.read()
                if answer.status == 201:
                    self.acknowledged.append((time.monotonic(), code_of(body)))
                else:
                    self.failed += 1
            except OSError:
                self.failed += 1
                conn.close()
                conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=WAIT)
            due += self.interval
            time.sleep(max(0.0, due - time.monotonic()))
        conn.close()


def run(args, *command):
    return subprocess.run([args.board, *command], capture_output=True, text=True, timeout=120)


def integrity(path):
    with sqlite3.connect(path) as db:
        return db.execute("PRAGMA integrity_check").fetchone()[0]


def psql(server, sql):
    bindir = next(f"/usr/lib/postgresql/{v}/bin" for v in os.listdir("/usr/lib/postgresql"))
    out = subprocess.run([f"{bindir}/psql", "-X", "-q", "-t", "-A", "-v", "ON_ERROR_STOP=1",
                          server, "-c", sql], capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        sys.exit("backup_restore: psql: " + out.stderr)
    return out.stdout.strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("board")
    parser.add_argument("codes")
    parser.add_argument("--rate", type=float, default=300, help="submissions a second")
    parser.add_argument("--clients", type=int, default=12)
    args = parser.parse_args()
    server = os.environ.get("QUILLORN_BOARD_POSTGRES")
    work = tempfile.mkdtemp(prefix="quillorn-backup-")
    board, stop, clients = None, threading.Event(), []
    try:
        if server:
            database = server
            psql(server, "DROP DATABASE IF EXISTS restored")
            psql(server, "CREATE DATABASE restored")
            restored = server.replace("/postgres?", "/restored?")
        else:
            database = os.path.join(work, "board.sqlite")
            restored = os.path.join(work, "restored.sqlite")
        backup = os.path.join(work, "backup.sqlite")
        board = Board(args.board, database)
        port = board.port

        per_client = int(args.rate / args.clients * 30)
        bodies = submissions(args.codes, args.clients * per_client, 300000, score=90,
                             seconds=400)
        clients = [Client(port, bodies[i * per_client:(i + 1) * per_client],
                          args.clients / args.rate, stop) for i in range(args.clients)]
        for c in clients:
            c.start()
        time.sleep(3)
        began = time.monotonic()
        taken = run(args, "backup", "--database", database, backup)
        ended = time.monotonic()
        time.sleep(1)
        stop.set()
        for c in clients:
            c.join()
        if taken.returncode != 0:
            sys.exit(f"backup_restore: backup failed ({taken.returncode}): {taken.stderr}")
        before = [code for c in clients for t, code in c.acknowledged if t < began]
        during = sum(1 for c in clients for t, _ in c.acknowledged if began <= t < ended)

        put = run(args, "restore", "--database", restored, backup)
        if put.returncode != 0:
            sys.exit(f"backup_restore: restore failed ({put.returncode}): {put.stderr}")
        held = stored_codes(args.board, restored)
        missing = sorted(set(before) - set(held))
        problems = []
        checks = {"backup": integrity(backup)}
        if server:
            checks["restored_counts"] = psql(
                restored,
                "SELECT (SELECT COUNT(*) FROM scores) = (SELECT COALESCE(SUM(n), 0)"
                " FROM score_totals)")
        else:
            checks["restored"] = integrity(restored)
        # A board on the restored database numbers on after the last entry.
        fresh = subprocess.run([args.codes, "1", "--score", "200", "--time", "900", "--seed", "1"],
                               check=True, capture_output=True, text=True).stdout.strip()
        added = run(args, "add", "--database", restored, "--name", "After", fresh)
        new_id = re.search(r"added #(\d+)", added.stdout)
        last_id = max((int(line.split(",")[1]) for line in
                       run(args, "export", "--csv", "--database", backup).stdout.splitlines()[1:]
                       if line), default=0)
        # Written over the database itself, a backup would take the board down.
        itself = None if server else run(args, "backup", "--database", database, database)
        figures = {
            "database": "postgresql" if server else "sqlite",
            "acknowledged_before_backup": len(before),
            "in_backup": len(held),
            "missing": len(missing),
            "backup_seconds": round(ended - began, 3),
            "acknowledged_per_second_during_backup": round(during / max(ended - began, 1e-3)),
            "failed_submissions": sum(c.failed for c in clients),
            "checks": checks,
            "restore": put.stdout.strip(),
            "next_id": int(new_id.group(1)) if new_id else None,
            "last_id_in_backup": last_id,
        }
        print(json.dumps(figures))
        if missing:
            problems.append(f"{len(missing)} entries acknowledged before the backup are not in it,"
                            f" e.g. {missing[0]}")
        if any(v not in ("ok", "t") for v in checks.values()):
            problems.append(f"checks failed: {checks}")
        if not new_id or int(new_id.group(1)) <= last_id:
            problems.append(f"a new entry after the restore: {added.stdout}{added.stderr}")
        if itself and (itself.returncode != 1 or "the database itself" not in itself.stderr):
            problems.append(f"a backup over the database itself: {itself.stdout}{itself.stderr}")
        if len(before) < args.rate:
            problems.append(f"only {len(before)} acknowledged before the backup")
        if problems:
            sys.exit("backup_restore: " + "; ".join(problems))
        return 0
    finally:
        stop.set()
        for c in clients:
            c.join(WAIT + 5)
        if board:
            board.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
