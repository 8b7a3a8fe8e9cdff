# SPDX-License-Identifier: MIT
"""What the board's end-to-end scripts share: the real server started on a
free loopback port and stopped, one request on a connection of its own,
submissions from board_codes, and the codes a database holds. A failure to
start or to export ends the script with its reason."""
import http.client
import json
import os
import random
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time


def _fail(reason):
    sys.exit(f"{os.path.splitext(os.path.basename(sys.argv[0]))[0]}: {reason}")


class Board:
    """`quillorn-board serve` on `database`, each address's submission limit
    off, its standard error in a file. Its standard output, a line a request
    when `access_log`, is read and dropped."""

    def __init__(self, board, database, *options, access_log=False):
        self.board, self.database = board, database
        self.err = tempfile.NamedTemporaryFile(prefix="quillorn-board-err.", delete=False)
        quiet = [] if access_log else ["--no-access-log"]
        self.proc = subprocess.Popen(
            [board, "serve", "--listen", "127.0.0.1:0", "--database", database,
             "--max-per-minute", "0", *quiet, *options],
            stdout=subprocess.PIPE, stderr=self.err, text=True)
        line = self.proc.stdout.readline()
        match = re.search(r"serving http://127\.0\.0\.1:(\d+)/", line)
        if not match:
            self.stop()
            _fail("a board did not start: " + line + self.errors())
        self.port = int(match.group(1))
        threading.Thread(target=lambda: [None for _ in self.proc.stdout], daemon=True).start()

    def errors(self):
        """What it wrote to standard error so far."""
        with open(self.err.name, encoding="utf-8", errors="replace") as f:
            return f.read()

    def running(self):
        return self.proc.poll() is None

    def terminate(self, timeout=30):
        """SIGTERM, then its exit status."""
        self.proc.send_signal(signal.SIGTERM)
        return self.proc.wait(timeout)

    def stop(self):
        """Killed if still running; its error file removed. Safe to repeat."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if os.path.exists(self.err.name):
            os.unlink(self.err.name)


def free_ports(n):
    """n ports free now, below the kernel's range for outgoing connections, so
    that no client of another test takes one before its server binds it."""
    with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
        low = int(f.read().split()[0])
    ports = []
    for port in random.sample(range(max(1024, low - 12000), low), 400):
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
        ports.append(port)
        if len(ports) == n:
            return ports
    _fail("no free ports below the outgoing range")


def request(port, method, path, body=None, source=None, timeout=10):
    """(status, body, seconds) on a connection of its own, from `source` where
    given; status None with the reason as body when there was no answer."""
    start = time.monotonic()
    # A source address is bound only when asked for: a bound one takes its
    # port from those no socket on that address holds, TIME_WAIT included,
    # which a burst of requests beside the other tests can use up.
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout,
                                      source_address=(source, 0) if source else None)
    try:
        headers = {"Content-Type": "application/json"} if body is not None else {}
        conn.request(method, path, body, headers)
        answer = conn.getresponse()
        return answer.status, answer.read(), time.monotonic() - start
    except OSError as e:
        return None, str(e).encode(), time.monotonic() - start
    finally:
        conn.close()


def submissions(codes, count, seed, score=None, seconds=None):
    """`count` bodies for /api/submit, a game of its own each; at `score` in
    `seconds` and a little more when given, else at board_codes' own."""
    command = [codes, str(count), "--json", "--seed", str(seed)]
    if score is not None:
        command += ["--score", str(score)]
    if seconds is not None:
        command += ["--time", str(seconds)]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return [line for line in out.splitlines() if line]


def code_of(body):
    return json.loads(body)["code"]


def stored_codes(board, database):
    """Every code the database holds, a game stored twice twice, by
    `quillorn-board export --csv`."""
    out = subprocess.run([board, "export", "--csv", "--database", database],
                         capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        _fail("export failed: " + out.stderr)
    return [line.rsplit(",", 1)[1] for line in out.stdout.splitlines()[1:] if line]


def wait_for(predicate, seconds, step=0.05):
    """Polls a condition on a running server, as a watching person would."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return predicate()
