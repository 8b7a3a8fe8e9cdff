# SPDX-License-Identifier: MIT
"""What the board's fault tests share: the real server started on a
database and stopped, one request on a connection of its own, codes from
board_codes, and the entries a database holds."""
import http.client
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time


class Board:
    """quillorn-board serve on `database`, its standard error in a file."""

    def __init__(self, board, database, *options):
        self.board, self.database = board, database
        self.err = tempfile.NamedTemporaryFile(prefix="quillorn-board-err.", delete=False)
        self.proc = subprocess.Popen(
            [board, "serve", "--listen", "127.0.0.1:0", "--database", database,
             "--max-per-minute", "0", "--no-access-log", *options],
            stdout=subprocess.PIPE, stderr=self.err, text=True)
        line = self.proc.stdout.readline()
        match = re.search(r"serving http://127\.0\.0\.1:(\d+)/", line)
        if not match:
            self.proc.kill()
            sys.exit("the board did not start: " + line + self.errors())
        self.port = int(match.group(1))

    def errors(self):
        with open(self.err.name, encoding="utf-8", errors="replace") as f:
            return f.read()

    def terminate(self, timeout=30):
        """SIGTERM, then its exit status."""
        self.proc.send_signal(signal.SIGTERM)
        return self.proc.wait(timeout)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        os.unlink(self.err.name)


def request(port, method, path, body=None, source="127.0.0.1", timeout=10):
    """(status, body, seconds) on a connection of its own; status None with
    the reason as body when there was no answer."""
    start = time.monotonic()
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout,
                                      source_address=(source, 0))
    try:
        headers = {"Content-Type": "application/json"} if body is not None else {}
        conn.request(method, path, body, headers)
        answer = conn.getresponse()
        return answer.status, answer.read(), time.monotonic() - start
    except OSError as e:
        return None, str(e).encode(), time.monotonic() - start
    finally:
        conn.close()


def bodies(board_codes, count, seed):
    """Submissions for /api/submit, a game of its own each."""
    out = subprocess.run([board_codes, str(count), "--json", "--seed", str(seed)],
                         check=True, capture_output=True, text=True).stdout
    return out.splitlines()


def code_of(body):
    return json.loads(body)["code"]


def stored_codes(board, database):
    out = subprocess.run([board, "export", "--csv", "--database", database], check=True,
                         capture_output=True, text=True).stdout
    return {line.rsplit(",", 1)[1] for line in out.splitlines()[1:] if line}


def wait_for(predicate, seconds, step=0.05):
    """Polls a condition on a running server, as a watching person would."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return predicate()
