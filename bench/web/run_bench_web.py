#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The game's page in headless Chromium against its targets, each figure the
median of RUNS fresh profiles:
  - a first visit, a return visit and an offline start (the board stopped),
    on loopback and on a link emulated at 10 Mbit/s each way and 40 ms:
    navigation to the title painted (read from the canvas's pixels), and the
    bytes the board sent for it (its access log: bodies, plus each answer's
    head as counted from the raw answers);
  - when the first visit's wasm had arrived;
  - Begin (Enter on the title) to the main window painted;
  - the computer's 10 ms clock in a visible page: the p99 of its period errors
    (bench/web/timer_probe.cpp, timer1 in the real main window);
  - in a hidden page (the browser's window minimized): how late the round's
    eighth tick comes against real time, the worst round of each run; once as
    the page keeps time, once with its clock worker taken away (the timers'
    catch-up alone).
Screens are polled by screenshots of a few pixels, which take a few
milliseconds each: the times carry that much grain.

The game's page is served by the scoreboard at /play/ (BUILD_DIR/host's, as
make web builds it), the benchmark's own by tests/web/page_server.py.

Usage: run_bench_web.py BUILD_DIR [RUNS]"""
import os
import re
import shutil
import socket
import statistics
import subprocess
import tempfile
import threading
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import browser  # noqa: E402
import page_server  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 10
BACKGROUND = (51, 51, 51)
TITLE_OUTER_HEIGHT, MAIN_OUTER_HEIGHT = 225 + 30, 182 + 30


def column_extent(driver, x, height):
    col = browser.shot(driver, x, 0, 1, height)
    ys = [y for y in range(height) if col.at(x, y) != BACKGROUND]
    return (ys[0], ys[-1] + 1) if ys else None


class BoardLog:
    """The board's access log, read as it comes: body bytes and answers."""

    def __init__(self, stream):
        self.lines = []
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            self.lines.append(line)

    def since(self, mark):
        # The log reaches standard output a few times a second.
        time.sleep(0.6)
        bodies = answers = 0
        for line in self.lines[mark:]:
            words = line.split()
            if len(words) >= 3 and words[-2].isdigit():
                bodies += int(words[-2])
                answers += 1
        return bodies, answers


def head_bytes(url):
    """The size of the board's answer heads, as sent for the page's loader."""
    host, port = re.match(r"http://([^:/]+):(\d+)", url).groups()
    with socket.create_connection((host, int(port)), timeout=10) as sock:
        sock.sendall(b"HEAD /play/quillorn_page.js HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = sock.recv(4096)
            if not chunk:
                break
            data += chunk
    return data.index(b"\r\n\r\n") + 4


def title_time(driver, url):
    started = time.monotonic()
    driver.get(url)
    width, height = browser.evaluate(driver, "[innerWidth, innerHeight]")
    x = width // 2

    def title():
        e = column_extent(driver, x, height)
        if not e or e[1] - e[0] != TITLE_OUTER_HEIGHT:
            return None
        # The gold of the title's letters, across their middle.
        y = e[0] + 26 + 60
        row = browser.shot(driver, 0, y, width, 1)
        gold = sum(1 for i in range(width) if row.at(i, y)[0] > 200 and
                   row.at(i, y)[1] > 140 and row.at(i, y)[2] < 110)
        return gold > 20
    browser.poll("the title", title, step=0.002)
    return time.monotonic() - started


def visits(work, emulate):
    """First visit, return visit and offline start on one fresh profile."""
    board, board_url, log = start_board(work)
    head = head_bytes(board_url)
    url = board_url + "play/"
    driver, profile = browser.start()
    try:
        if emulate:
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 40, "downloadThroughput": 10e6 / 8,
                "uploadThroughput": 10e6 / 8})
        mark = len(log.lines)
        first = title_time(driver, url)
        wasm = browser.evaluate(driver, """(() => {
            const e = performance.getEntriesByType('resource').find(e => e.name.endsWith('.wasm'));
            return e ? e.responseEnd / 1000 : null; })()""")
        browser.key(driver, "Enter")
        width, height = browser.evaluate(driver, "[innerWidth, innerHeight]")
        pressed = time.monotonic()
        browser.poll("the main window", lambda: (lambda e: e and e[1] - e[0] == MAIN_OUTER_HEIGHT)(
            column_extent(driver, width // 2, height)), step=0.0)
        begin = time.monotonic() - pressed
        # The offline copy complete before the next visit.
        browser.poll("the offline copy", lambda: browser.evaluate(driver, """caches.open('quillorn')
            .then(s => s.keys()).then(k => k.some(r => /\\.[0-9a-f]{10}\\.wasm$/.test(r.url)))""",
            await_promise=True), timeout=60)
        bodies, answers = log.since(mark)
        first_bytes = bodies + answers * head
        mark = len(log.lines)
        again = title_time(driver, url)
        bodies, answers = log.since(mark)
        return_bytes = bodies + answers * head
        board.terminate()
        board.wait(timeout=30)
        offline = title_time(driver, url)
        return {"first": first, "first_bytes": first_bytes, "wasm": wasm, "begin": begin,
                "return": again, "return_bytes": return_bytes, "offline": offline}
    finally:
        browser.stop(driver, profile)
        if board.poll() is None:
            board.terminate()
            board.wait(timeout=30)


def probe_lines(driver):
    """The probe's lines so far: the bare timer's errors, and each round's
    (errors, lateness, hidden). A hidden page's console lines arrive when it
    shows again, so each round says itself whether it was hidden."""
    bare, out = [], []
    for entry in driver.get_log("browser"):
        text = entry["message"].rstrip('"')
        if "bare errors" in text:
            bare += [float(w) for w in text[text.index("bare errors"):].split()[2:]]
        if "round " not in text or " lateness " not in text:
            continue
        words = text[text.index("round "):].split()
        errors = [float(w) for w in words[words.index("errors") + 1:words.index("lateness")]]
        out.append((errors, float(words[words.index("lateness") + 1]),
                    words[words.index("hidden") + 1] == "1"))
    return bare, out


def clock(url, without_worker):
    driver, profile = browser.start()
    try:
        if without_worker:
            # DevTools' script runs before the page's: no worker for it to make.
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
                "source": "window.Worker = function () { this.terminate = () => {}; };"})
        driver.get(url + "bench_web_timer.html")
        time.sleep(6.0)  # 2 s of the bare timer, then rounds, one every 130 ms or so
        window = driver.execute_cdp_cmd("Browser.getWindowForTarget", {})["windowId"]
        driver.execute_cdp_cmd("Browser.setWindowBounds",
                               {"windowId": window, "bounds": {"windowState": "minimized"}})
        time.sleep(8.0)
        driver.execute_cdp_cmd("Browser.setWindowBounds",
                               {"windowId": window, "bounds": {"windowState": "normal"}})
        time.sleep(1.0)
        bare, lines = probe_lines(driver)
        # A round's first period begins at Start, before the timer's own first.
        visible = [e for errors, _, hidden in lines if not hidden for e in errors[1:]]
        hidden = [late for _, late, h in lines if h]
        return (quantile(visible, 0.99) if visible else None,
                max(hidden) if hidden else None, len(hidden),
                quantile(bare[1:], 0.99) if len(bare) > 1 else None)
    finally:
        browser.stop(driver, profile)


def quantile(values, q):
    s = sorted(values)
    return s[min(len(s) - 1, int(q * len(s)))]


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else float("nan")


def start_board(work):
    board = subprocess.Popen([os.path.join(BUILD, "host", "quillorn-board"), "serve", "--listen",
                              "127.0.0.1:0", "--database", os.path.join(work, "board.sqlite"),
                              "--web", BUILD], stdout=subprocess.PIPE, text=True)
    match = re.search(r"serving (http://127\.0\.0\.1:\d+/)", board.stdout.readline())
    if not match:
        board.kill()
        sys.exit("the board did not start")
    return board, match.group(1), BoardLog(board.stdout)


def main():
    work = tempfile.mkdtemp(prefix="quillorn-bench-web-")
    server, url = page_server.start(BUILD)
    try:
        near = [visits(work, False) for _ in range(RUNS)]
        far = [visits(work, True) for _ in range(RUNS)]
        clocks = [clock(url, False) for _ in range(RUNS)]
        bare = [clock(url, True) for _ in range(max(3, RUNS // 3))]
    finally:
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    mb = 1000.0 * 1000.0
    rows = [
        ("first visit, 10 Mbit/s 40 ms: bytes sent", median(v["first_bytes"] for v in far) / mb,
         "MB", "<= 3.4"),
        ("first visit, 10 Mbit/s 40 ms: navigation -> title", median(v["first"] for v in far), "s",
         "<= 3.3"),
        ("return visit, 10 Mbit/s 40 ms: bytes sent", median(v["return_bytes"] for v in far) / 1000,
         "KB", "<= 20"),
        ("return visit, 10 Mbit/s 40 ms: navigation -> title", median(v["return"] for v in far),
         "s", "<= 0.5"),
        ("offline start (board stopped): navigation -> title", median(v["offline"] for v in far),
         "s", "<= 0.5"),
        ("first visit, loopback: navigation -> wasm arrived", median(v["wasm"] for v in near), "s",
         ""),
        ("first visit, loopback: navigation -> title", median(v["first"] for v in near), "s",
         "<= 0.6"),
        ("return visit, loopback: navigation -> title", median(v["return"] for v in near), "s", ""),
        ("Begin -> main window painted", median(v["begin"] for v in near) * 1000, "ms", "<= 50"),
        ("10 ms clock, visible: p99 period error", median(c[0] for c in clocks), "ms", "<= 2"),
        ("  bare precise QTimer, nothing drawn: p99", median(c[3] for c in clocks), "ms", ""),
        ("10 ms clock, hidden: worst round's lateness", median(c[1] for c in clocks), "ms",
         "<= 10 (one tick)"),
        ("  the same, catch-up alone (no clock worker)", median(c[1] for c in bare), "ms", ""),
    ]
    print("Quillorn in headless Chromium, medians of %d fresh profiles (%s)" % (
        RUNS, time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())))
    print("| figure | value | unit | target |")
    print("|---|---:|---|---|")
    for name, value, unit, target in rows:
        print("| %s | %.3f | %s | %s |" % (name, value, unit, target))
    print("hidden rounds per run: %s; catch-up alone: %s" % (
        [c[2] for c in clocks], [c[2] for c in bare]))


if __name__ == "__main__":
    main()
