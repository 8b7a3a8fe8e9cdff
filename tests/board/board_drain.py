#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""SIGTERM in the middle of a burst of submissions: the board exits 0 within
its drain timeout, every submission it stored was answered 201 (none stored
and left unanswered, which a player's retry would hear as "duplicate"), and
on SQLite the file alone, copied as a keeper would after the stop, holds
every acknowledged entry: no log is left beside it.

On SQLite in a folder of its own, or under with_postgres.sh on PostgreSQL.
Usage: board_drain.py QUILLORN_BOARD BOARD_CODES"""
import os
import shutil
import sys
import tempfile
import threading
import time

from board_process import Board, code_of, request, stored_codes, submissions

SENDERS = 48


def main():
    board_path, codes_path = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="quillorn-drain-")
    database = os.environ.get("QUILLORN_BOARD_POSTGRES") or os.path.join(work, "board.sqlite")
    sqlite = not database.startswith("postgres")
    subs = submissions(codes_path, 30000, 6300)
    board = Board(board_path, database)
    failures = []
    try:
        answers = []
        lock = threading.Lock()
        stop = threading.Event()

        def submit(chunk):
            for body in chunk:
                if stop.is_set():
                    break
                status, text, _ = request(board.port, "POST", "/api/submit", body, timeout=20)
                with lock:
                    answers.append((body, status, text))
                if status is None:
                    break  # the board has gone: no retry

        senders = [threading.Thread(target=submit, args=(subs[i::SENDERS],))
                   for i in range(SENDERS)]
        for s in senders:
            s.start()
        time.sleep(1.5)
        began = time.monotonic()
        status = board.terminate(timeout=30)
        took = time.monotonic() - began
        stop.set()
        for s in senders:
            s.join()

        copy = os.path.join(work, "copy.sqlite")
        if sqlite:
            left = [f for f in os.listdir(work) if f.startswith("board.sqlite-")]
            shutil.copy(database, copy)
        acknowledged = {code_of(b) for b, s, _ in answers if s == 201}
        unanswered = {code_of(b) for b, s, _ in answers if s != 201}
        stored = set(stored_codes(board_path, copy if sqlite else database))
        cut = [t for _, s, t in answers if s is None and b"reset" in t.lower()]
        print(f"board_drain: exit {status} after {took:.2f} s; {len(acknowledged)} acknowledged, "
              f"{len(unanswered)} not, {len(cut)} reset; "
              f"stored {len(stored)}" + (f"; beside the file {left}" if sqlite else ""))
        if status != 0:
            failures.append(f"the board exited {status}")
        if took > 12:
            failures.append(f"the stop took {took:.1f} s, past the drain timeout")
        if len(acknowledged) < 100:
            failures.append("too few submissions went through before the stop")
        missing = acknowledged - stored
        if missing:
            failures.append(f"{len(missing)} acknowledged entries are missing from the "
                            + ("copied file" if sqlite else "database"))
        if unanswered & stored:
            failures.append(f"{len(unanswered & stored)} entries were stored but not answered 201")
        if sqlite and [f for f in left if os.path.getsize(os.path.join(work, f)) > 0]:
            failures.append(f"the stop left a log beside the file: {left}")
    finally:
        board.stop()
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("board_drain: FAIL: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
