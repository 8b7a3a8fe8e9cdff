#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Holds N slow clients open against a server on loopback (each sends a
header byte every 3 s and connects again when closed), times an ordinary
visitor's GET / meanwhile, and reads the server's resident memory.

Usage: slow_clients.py PORT CLIENTS SERVER_PID [SECONDS]
Prints: p50_ms p99_ms max_ms failed_visits held_clients rss_kib"""
import asyncio
import socket
import sys
import threading
import time

PORT, CLIENTS, PID = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
SECONDS = float(sys.argv[4]) if len(sys.argv) > 4 else 10.0
OPENING = b"GET / HTTP/1.1\r\nHost: board\r\nX-Slow: "
held = 0
stop = False


async def slow_client(index):
    global held
    # From 64 loopback addresses, as 64 machines would be: each stays under
    # the server's cap of connections per address.
    source = ("127.0.1.%d" % (1 + index % 64), 0)
    while not stop:
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", PORT, local_addr=source)
        except OSError:
            await asyncio.sleep(0.5)
            continue
        held += 1
        try:
            writer.write(OPENING)
            while not stop:
                await writer.drain()
                try:
                    # A close from the server ends the wait early.
                    data = await asyncio.wait_for(reader.read(4096), 3.0)
                    if not data:
                        break
                except asyncio.TimeoutError:
                    writer.write(b"a")
        except OSError:
            pass
        finally:
            held -= 1
            writer.close()


def visit():
    start = time.monotonic()
    with socket.create_connection(("127.0.0.1", PORT), timeout=10) as s:
        s.sendall(b"GET / HTTP/1.1\r\nHost: board\r\nConnection: close\r\n\r\n")
        while s.recv(65536):
            pass
    return (time.monotonic() - start) * 1000.0


def rss_kib():
    with open("/proc/%d/status" % PID) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1


async def main():
    global stop
    tasks = []
    for i in range(CLIENTS):
        tasks.append(asyncio.create_task(slow_client(i)))
        if i % 500 == 499:
            await asyncio.sleep(0.05)
    # Until all are open, then the visitor's turn.
    for _ in range(200):
        if held >= CLIENTS * 0.98:
            break
        await asyncio.sleep(0.1)
    times, failed = [], [0]

    def visitor():
        end = time.monotonic() + SECONDS
        while time.monotonic() < end:
            try:
                times.append(visit())
            except OSError:
                failed[0] += 1
            time.sleep(0.02)

    t = threading.Thread(target=visitor)
    t.start()
    peak_held, peak_rss = 0, 0
    while t.is_alive():
        peak_held = max(peak_held, held)
        peak_rss = max(peak_rss, rss_kib())
        await asyncio.sleep(0.25)
    t.join()
    stop = True
    for task in tasks:
        task.cancel()
    await asyncio.gather(*tasks, return_exceptions=True)
    times.sort()
    if not times:
        times = [float("inf")]
    p = lambda q: times[min(len(times) - 1, int(q * len(times)))]
    print("%.2f %.2f %.2f %d %d %d" % (p(0.5), p(0.99), times[-1], failed[0], peak_held, peak_rss))


asyncio.run(main())
