#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""POST /api/submit at a steady RATE per second for SECONDS, the bodies read
from BODIES (one JSON body a line), on a few kept-alive connections; prints
"accepted N refused M seconds S".
Usage: paced_submit.py URL BODIES RATE SECONDS"""
import http.client
import sys
import threading
import time
import urllib.parse

url, bodies_file, rate, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
THREADS = 8
target = urllib.parse.urlsplit(url)
bodies = [line.strip() for line in open(bodies_file) if line.strip()]
counts = {"accepted": 0, "refused": 0}
lock = threading.Lock()


def run(index):
    conn = http.client.HTTPConnection(target.hostname, target.port, timeout=10)
    interval = THREADS / rate
    start = time.monotonic() + index * interval / THREADS
    n = 0
    while True:
        due = start + n * interval
        if due - start > seconds:
            break
        pause = due - time.monotonic()
        if pause > 0:
            time.sleep(pause)
        body = bodies[(n * THREADS + index) % len(bodies)]
        n += 1
        try:
            conn.request("POST", "/api/submit", body, {"Content-Type": "application/json"})
            answer = conn.getresponse()
            answer.read()
            ok = answer.status == 201
        except OSError:
            conn = http.client.HTTPConnection(target.hostname, target.port, timeout=10)
            ok = False
        with lock:
            counts["accepted" if ok else "refused"] += 1


began = time.monotonic()
threads = [threading.Thread(target=run, args=(i,)) for i in range(THREADS)]
for t in threads:
    t.start()
for t in threads:
    t.join()
print(f"accepted {counts['accepted']} refused {counts['refused']} "
      f"seconds {time.monotonic() - began:.3f}")
