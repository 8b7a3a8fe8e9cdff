#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""SQLite's write-ahead log under steady readers: 64 clients reading
scores.json without a pause beside a stream of submissions. The log stays
below the board's bound throughout (it is truncated past 8 MiB, and
journal_size_limit caps it at 64 MiB; the test holds it to 12 MiB, which
today's readers and writes pass in about 20 s), and
after a clean stop none is left.
Usage: board_wal.py QUILLORN_BOARD BOARD_CODES [SECONDS]"""
import http.client
import os
import random
import shutil
import sys
import tempfile
import threading
import time

from board_process import Board, submissions

READERS = 64
SUBMITTERS = 16
BOUND = 12 * 1024 * 1024


def main():
    board_path, codes_path = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 24
    work = tempfile.mkdtemp(prefix="quillorn-wal-")
    database = os.path.join(work, "board.sqlite")
    wal = database + "-wal"
    subs = submissions(codes_path, 60000, 7400)
    board = Board(board_path, database)
    failures = []
    stop = threading.Event()
    counts = {"reads": 0, "accepted": 0}
    lock = threading.Lock()

    def keep_alive(work_one):
        conn = http.client.HTTPConnection("127.0.0.1", board.port, timeout=10)
        while not stop.is_set():
            try:
                work_one(conn)
            except OSError:
                conn.close()
                conn = http.client.HTTPConnection("127.0.0.1", board.port, timeout=10)
        conn.close()

    def read(conn):
        conn.request("GET", f"/scores.json?offset={random.randrange(0, 2000)}&limit=50")
        conn.getresponse().read()
        with lock:
            counts["reads"] += 1

    def submitter(chunk):
        it = iter(chunk)

        def one(conn):
            conn.request("POST", "/api/submit", next(it), {"Content-Type": "application/json"})
            answer = conn.getresponse()
            answer.read()
            if answer.status == 201:
                with lock:
                    counts["accepted"] += 1
        return one

    threads = [threading.Thread(target=keep_alive, args=(read,)) for _ in range(READERS)]
    threads += [threading.Thread(target=keep_alive, args=(submitter(subs[i::SUBMITTERS]),))
                for i in range(SUBMITTERS)]
    try:
        for t in threads:
            t.start()
        largest = 0
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                largest = max(largest, os.path.getsize(wal))
            except OSError:
                pass
            time.sleep(0.1)
        stop.set()
        for t in threads:
            t.join()
        status = board.terminate()
        left = os.path.getsize(wal) if os.path.exists(wal) else 0
        print(f"board_wal: {counts['reads']} reads, {counts['accepted']} accepted in "
              f"{seconds:.0f} s; largest log {largest / 1048576:.1f} MiB; after the stop "
              f"{left} bytes (exit {status})")
        if largest >= BOUND:
            failures.append(f"the log grew to {largest / 1048576:.1f} MiB")
        if left:
            failures.append(f"the stop left a log of {left} bytes")
        if counts["accepted"] < 100 or counts["reads"] < 1000:
            failures.append("too little went on to test the log")
    finally:
        stop.set()
        board.stop()
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("board_wal: FAIL: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
