#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""An SQLite board on a small file system of its own (tmpfs, size=8m) that
fills up under it: /healthz turns 503 ("no space") within 2 s, submissions
are refused, the change is logged once; with room again, health and
submissions come back.

Mounting takes root; as another user the test runs itself in a user and
mount namespace of its own (unshare -rm).
Usage: board_full_disk.py QUILLORN_BOARD BOARD_CODES"""
import os
import subprocess
import sys
import tempfile

from board_process import Board, request, submissions, wait_for


def fill(path):
    """Writes until the file system refuses."""
    with open(path, "wb") as f:
        block = b"\0" * 65536
        try:
            while True:
                f.write(block)
                f.flush()
        except OSError:
            pass


def main():
    if os.geteuid() != 0:
        os.execvp("unshare", ["unshare", "-rm", sys.executable, *sys.argv])
    board_path, codes_path = sys.argv[1], sys.argv[2]
    mount = tempfile.mkdtemp(prefix="quillorn-full-")
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=8m", "tmpfs", mount], check=True)
    failures = []
    board = None
    try:
        database = os.path.join(mount, "board.sqlite")
        subs = submissions(codes_path, 20, 5200)
        board = Board(board_path, database)
        if request(board.port, "POST", "/api/submit", subs[0])[0] != 201:
            failures.append("the first submission was not taken")
        filler = os.path.join(mount, "filler")
        fill(filler)
        turned = wait_for(lambda: request(board.port, "GET", "/healthz")[0] == 503, 2)
        status, reason, _ = request(board.port, "GET", "/healthz")
        refused = [request(board.port, "POST", "/api/submit", s)[0] for s in subs[1:4]]
        os.unlink(filler)
        back = wait_for(lambda: request(board.port, "GET", "/healthz")[0] == 200, 5)
        after = request(board.port, "POST", "/api/submit", subs[5])[0]
        logged = board.errors().count("no space")
        print(f"board_full_disk: health {status} {reason[:120]!r}; submissions {refused}; "
              f"back {back}, then {after}; logged {logged} times")
        if not turned or b"no space" not in reason:
            failures.append("a full file system did not turn the health 503 (\"no space\")")
        if 201 in refused:
            failures.append("a submission was acknowledged on a full file system")
        if logged != 1:
            failures.append("the full file system was not logged once:\n" + board.errors())
        if not back or after != 201:
            failures.append("the board did not come back once there was room")
    finally:
        if board:
            board.stop()
        subprocess.run(["umount", mount], check=False)
        os.rmdir(mount)
    for f in failures:
        print("board_full_disk: FAIL: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
