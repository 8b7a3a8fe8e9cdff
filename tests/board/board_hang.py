#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A PostgreSQL server frozen (SIGSTOP, server and backends) under a running
board for 8 s: /healthz turns 503 with the reason within 2 s, every
submission sent meanwhile is answered within 5 s, none of those refused is
stored once the server goes on, the hang is logged once, and the board
takes submissions again after.

Run under with_postgres.sh (QUILLORN_BOARD_POSTGRES, and the cluster's
folder beside QUILLORN_BOARD_POSTGRES_CTL).
Usage: board_hang.py QUILLORN_BOARD BOARD_CODES [--bench]
With --bench it prints its figures as one line of JSON as well."""
import json
import os
import signal
import sys
import threading
import time

from board_process import Board, code_of, request, stored_codes, submissions, wait_for

FROZEN = 8  # seconds


def cluster_pids():
    """The postmaster and its children."""
    data = os.path.join(os.path.dirname(os.environ["QUILLORN_BOARD_POSTGRES_CTL"]), "data")
    with open(os.path.join(data, "postmaster.pid")) as f:
        master = int(f.readline())
    pids = [master]
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == master:
                        pids.append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    return pids


def main():
    board_path, codes_path = sys.argv[1], sys.argv[2]
    database = os.environ.get("QUILLORN_BOARD_POSTGRES")
    if not database:
        sys.exit("board_hang: run under with_postgres.sh")
    subs = submissions(codes_path, 200, 4100)
    board = Board(board_path, database)
    failures = []
    pids = []
    try:
        if request(board.port, "POST", "/api/submit", subs[0])[0] != 201:
            sys.exit("board_hang: the first submission was not taken")
        pids = cluster_pids()
        for pid in pids:
            os.kill(pid, signal.SIGSTOP)
        frozen_at = time.monotonic()

        # Submissions all through the freeze, a few at once.
        answers = []
        lock = threading.Lock()

        def submit(chunk):
            for body in chunk:
                if time.monotonic() - frozen_at > FROZEN - 1:
                    break
                status, text, took = request(board.port, "POST", "/api/submit", body, timeout=30)
                with lock:
                    answers.append((body, status, took))

        senders = [threading.Thread(target=submit, args=(subs[1 + i:-1:8],)) for i in range(8)]
        for s in senders:
            s.start()
        turned = None
        reason = b""
        while time.monotonic() - frozen_at < 3:
            status, text, _ = request(board.port, "GET", "/healthz", timeout=5)
            if status == 503:
                turned, reason = time.monotonic() - frozen_at, text
                break
            time.sleep(0.05)
        for s in senders:
            s.join()
        elapsed = time.monotonic() - frozen_at
        if elapsed < FROZEN:
            time.sleep(FROZEN - elapsed)
        for pid in pids:
            os.kill(pid, signal.SIGCONT)
        pids = []
        back = wait_for(lambda: request(board.port, "GET", "/healthz")[0] == 200, 15)
        after = request(board.port, "POST", "/api/submit", subs[-1])[0]
        time.sleep(1)  # a write that was to come late would be in by now
        stored = set(stored_codes(board_path, database))
        errors = board.errors()

        slowest = max((took for _, _, took in answers), default=0)
        refused_stored = [code_of(b) for b, s, _ in answers if s != 201 and code_of(b) in stored]
        lost = [code_of(b) for b, s, _ in answers if s == 201 and code_of(b) not in stored]
        print(f"board_hang: health 503 after {turned} s ({reason[:100]!r}); "
              f"{len(answers)} submissions, slowest answer {slowest:.2f} s, "
              f"statuses {sorted({s for _, s, _ in answers}, key=str)}; "
              f"refused but stored {len(refused_stored)}; back {back}, then {after}")
        if "--bench" in sys.argv:
            print(json.dumps({"health_after": turned, "slowest": slowest, "sent": len(answers),
                              "stored_late": len(refused_stored), "lost": len(lost)}))
        if turned is None or turned > 2:
            failures.append("/healthz did not turn 503 within 2 s of the freeze")
        elif b"answered" not in reason:
            failures.append(f"the reason says nothing of the hang: {reason!r}")
        if not answers:
            failures.append("no submission was sent during the freeze")
        if slowest > 5:
            failures.append(f"a submission waited {slowest:.1f} s for its answer")
        if refused_stored:
            failures.append(f"{len(refused_stored)} refused submissions were stored later")
        if lost:
            failures.append(f"{len(lost)} acknowledged submissions are missing")
        if not back or after != 201:
            failures.append(f"the board did not come back (health {back}, submission {after})")
        if errors.count("unavailable:") != 1:
            failures.append("the hang was not logged once:\n" + errors)
    finally:
        for pid in pids:
            os.kill(pid, signal.SIGCONT)
        board.stop()
    for f in failures:
        print("board_hang: FAIL: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
