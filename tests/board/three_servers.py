#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Three board servers on one PostgreSQL behind nginx, as a keeper would run
them: many clients view the page and submit through nginx, each from an
address of its own on loopback, while one server is killed in the middle.
Afterwards every acknowledged entry is in the database, no game is there
twice, no client saw more than one failed try, and nginx's limit counted one
address once across the three servers.

Run under with_postgres.sh (QUILLORN_BOARD_POSTGRES names the database).
Usage: three_servers.py QUILLORN_BOARD BOARD_CODES [--seconds S] [--bench]
With --bench it prints its figures as one line of JSON instead of failing."""
import argparse
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

from board_process import Board, code_of, free_ports, request, stored_codes, submissions

LIMIT = 20  # submissions an address may make at once, as nginx is set below
WAIT = 10   # seconds, for any one answer


NGINX_CONF = """{user}
worker_processes 2;
daemon off;
pid {work}/nginx.pid;
error_log {work}/nginx-error.log error;
events {{ worker_connections 4096; }}
http {{
    access_log off;
    client_body_temp_path {work}/client_body;
    proxy_temp_path {work}/proxy;
    fastcgi_temp_path {work}/fastcgi;
    uwsgi_temp_path {work}/uwsgi;
    scgi_temp_path {work}/scgi;
{upstream}
}}
"""

# What docs/scoreboard.md shows, but for the listen line and the servers.
UPSTREAM = """
    # Submissions per address, counted once for all servers: 20 at once,
    # then one more every 3 s. Only POSTs count; the page is never limited.
    map $request_method $quillorn_submitter {{
        POST    $binary_remote_addr;
        default "";
    }}
    limit_req_zone $quillorn_submitter zone=quillorn_submit:10m rate=20r/m;
    limit_req_status 429;

    upstream quillorn_board {{
{servers}
    }}

    server {{
        listen 127.0.0.1:{port};
        client_max_body_size 8k;
        proxy_set_header Host $host;
        proxy_set_header X-Real-IP $remote_addr;
        proxy_read_timeout 10s;
        # A server that refuses connections is skipped, and the request
        # goes to the next one; a submission already sent is not sent twice.
        proxy_next_upstream error timeout;

        location / {{
            proxy_pass http://quillorn_board;
        }}
        location = /submit {{
            limit_req zone=quillorn_submit burst=19 nodelay;
            error_page 429 @quillorn_limited_form;
            proxy_pass http://quillorn_board;
        }}
        location = /api/submit {{
            limit_req zone=quillorn_submit burst=19 nodelay;
            error_page 429 @quillorn_limited_api;
            proxy_pass http://quillorn_board;
        }}
        location @quillorn_limited_api {{
            default_type application/json;
            return 429 '{{"error":"rate-limited","message":"Too many submissions from your address; try again in a minute."}}\\n';
        }}
        location @quillorn_limited_form {{
            default_type text/plain;
            return 429 'Too many submissions from your address; try again in a minute.\\n';
        }}
    }}
"""


def start_nginx(work, ports):
    port = free_ports(1)[0]
    servers = "\n".join(f"        server 127.0.0.1:{p} max_fails=1 fail_timeout=30s;" for p in ports)
    user = "user nobody nogroup;" if os.geteuid() == 0 else ""
    conf = NGINX_CONF.format(user=user, work=work,
                             upstream=UPSTREAM.format(servers=servers, port=port))
    with open(os.path.join(work, "nginx.conf"), "w") as f:
        f.write(conf)
    proc = subprocess.Popen(["nginx", "-p", work, "-e", os.path.join(work, "nginx-error.log"),
                             "-c", os.path.join(work, "nginx.conf")])
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), 1).close()
            return proc, port
        except OSError:
            if proc.poll() is not None:
                break
            time.sleep(0.05)
    proc.kill()
    sys.exit("nginx did not start: " + open(os.path.join(work, "nginx-error.log")).read())


def ask(port, source, method, path, body=None):
    """(status, body) from `source`, within WAIT seconds."""
    return request(port, method, path, body, source=source, timeout=WAIT)[:2]


class Client(threading.Thread):
    """Submits its codes one after another from addresses of its own, and
    views the page in between; a submission that fails is sent once more, as
    a person would."""

    def __init__(self, index, port, bodies, stop):
        super().__init__()
        self.index, self.port, self.bodies, self.stop = index, port, bodies, stop
        self.acknowledged, self.failures, self.views, self.sent = [], [], 0, 0
        self.errors5xx_after_down = 0

    def source(self, n):
        # 127.1.C.N: a few submissions per address, well under the limit.
        return f"127.1.{self.index}.{1 + n % 250}"

    def run(self):
        for n, body in enumerate(self.bodies):
            if self.stop.is_set():
                break
            status, text = ask(self.port, self.source(n), "POST", "/api/submit", body)
            self.sent += 1
            if status is None or status >= 500:
                self.failures.append((time.monotonic(), status, text[:80]))
                status, text = ask(self.port, self.source(n), "POST", "/api/submit", body)
                if status is None or status >= 500:
                    self.failures.append((time.monotonic(), status, text[:80]))
            if status == 201:
                self.acknowledged.append(code_of(body))
            elif status not in (409, None) and not (status >= 500):
                self.failures.append((time.monotonic(), status, text[:80]))
            status, text = ask(self.port, self.source(n), "GET", "/")
            if status == 200:
                self.views += 1
            else:
                self.failures.append((time.monotonic(), status, text[:80]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("board")
    parser.add_argument("codes")
    parser.add_argument("--seconds", type=float, default=8)
    parser.add_argument("--clients", type=int, default=24)
    parser.add_argument("--bench", action="store_true")
    args = parser.parse_args()
    database = os.environ.get("QUILLORN_BOARD_POSTGRES")
    if not database:
        sys.exit("three_servers: run under with_postgres.sh")
    if not shutil.which("nginx"):
        sys.exit("three_servers: nginx is missing (apt-get install nginx-light)")

    work = tempfile.mkdtemp(prefix="quillorn-three-")
    os.chmod(work, 0o755)
    boards, nginx = [], None
    try:
        for _ in range(3):
            # nginx counts the submissions; each server's own limit is off.
            boards.append(Board(args.board, database, "--behind-proxy", access_log=True))
        nginx, port = start_nginx(work, [b.port for b in boards])

        per_client = int(args.seconds * 400)
        total = args.clients * per_client + 2 * LIMIT
        bodies = submissions(args.codes, total, 900000, score=90, seconds=400)

        # One address, many submissions at once: nginx lets LIMIT through,
        # spread over the three servers, and refuses the rest.
        burst = bodies[:2 * LIMIT]
        began = time.monotonic()
        statuses = [ask(port, "127.0.0.2", "POST", "/api/submit", b)[0] for b in burst]
        # nginx lets one more through for every 3 s the burst took.
        refilled = int((time.monotonic() - began) / 3)
        limited = {"accepted": statuses.count(201), "refused": statuses.count(429)}
        rest = bodies[2 * LIMIT:]

        stop = threading.Event()
        clients = [Client(i, port, rest[i * per_client:(i + 1) * per_client], stop)
                   for i in range(args.clients)]
        started = time.monotonic()
        for c in clients:
            c.start()
        time.sleep(args.seconds / 2)
        victim = boards[1]
        victim.stop()
        killed = time.monotonic()
        time.sleep(args.seconds / 2)
        stop.set()
        for c in clients:
            c.join()
        elapsed = time.monotonic() - started

        # The two left serve on.
        still = [ask(b.port, "127.0.0.1", "GET", "/healthz")[0] for b in boards if b is not victim]
        acknowledged = [code for c in clients for code in c.acknowledged]
        acknowledged += [code_of(b) for b, s in zip(burst, statuses) if s == 201]
        stored = stored_codes(args.board, database)
        stored_set = set(stored)
        lost = [code for code in acknowledged if code not in stored_set]
        # A failed try well after the kill means nginx kept sending to it.
        late = [f for c in clients for f in c.failures if f[0] > killed + 1.0]
        most_failures = max(len(c.failures) for c in clients)
        figures = {
            "seconds": round(elapsed, 1),
            "views_per_second": round(sum(c.views for c in clients) / elapsed),
            "accepted_per_second": round(len(acknowledged) / elapsed),
            "acknowledged": len(acknowledged),
            "lost": len(lost),
            "stored_twice": len(stored) - len(stored_set),
            "failed_tries": sum(len(c.failures) for c in clients),
            "most_failed_tries_per_client": most_failures,
            "failed_tries_after_down": len(late),
            "others_serving": still == [200, 200],
            "limit": limited,
        }
        if args.bench:
            print(json.dumps(figures))
            return 0
        problems = []
        if lost:
            problems.append(f"{len(lost)} acknowledged entries missing, e.g. {lost[0]}")
        if figures["stored_twice"]:
            problems.append("a game stored twice")
        if most_failures > 1:
            problems.append(f"a client saw {most_failures} failed tries: " +
                            repr(max((c.failures for c in clients), key=len)))
        if late:
            problems.append(f"failed tries after nginx had marked the server down: {late[:3]}")
        if still != [200, 200]:
            problems.append(f"the other two servers answer {still}")
        if (limited["accepted"] + limited["refused"] != 2 * LIMIT
                or not LIMIT <= limited["accepted"] <= LIMIT + refilled):
            problems.append(f"the limit was counted {limited} instead of once")
        if len(acknowledged) < 100:
            problems.append(f"only {len(acknowledged)} submissions acknowledged")
        print(json.dumps(figures))
        if problems:
            sys.exit("three_servers: " + "; ".join(problems))
        return 0
    finally:
        if nginx:
            nginx.terminate()
            nginx.wait()
        for b in boards:
            b.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
