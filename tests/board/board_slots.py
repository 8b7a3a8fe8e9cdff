#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""13,000 idle sockets from 64 addresses, each address under the cap per
address, more than the board's 12,288 connection slots: every one of 330
visits from other addresses meanwhile is answered, as the board closes the
longest idle connections to make room.

The test raises its own open-files limit; the board is given long head and
idle timeouts so that only the slots are tested.
Usage: board_slots.py QUILLORN_BOARD"""
import os
import resource
import shutil
import socket
import sys
import tempfile

from board_process import Board, request

IDLE = 13000
ADDRESSES = 64
VISITS = 330


def main():
    board_path = sys.argv[1]
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard < IDLE + 500:
        sys.exit(f"board_slots: the open-files limit ({hard}) is below {IDLE + 500}")
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    work = tempfile.mkdtemp(prefix="quillorn-slots-")
    board = Board(board_path, os.path.join(work, "board.sqlite"), "--max-connections", "12288",
                  "--head-timeout", "120", "--idle-timeout", "120")
    idle = []
    failures = []
    try:
        for i in range(IDLE):
            s = socket.socket()
            s.bind((f"127.0.3.{1 + i % ADDRESSES}", 0))
            s.connect(("127.0.0.1", board.port))
            idle.append(s)
        answered = 0
        for i in range(VISITS):
            status, _, _ = request(board.port, "GET", "/", source=f"127.0.4.{1 + i % 200}",
                                   timeout=5)
            answered += status == 200
        print(f"board_slots: {answered} of {VISITS} visits answered beside {IDLE} idle sockets")
        if answered != VISITS:
            failures.append(f"{VISITS - answered} visits were not answered")
    finally:
        for s in idle:
            s.close()
        board.stop()
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("board_slots: FAIL: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
