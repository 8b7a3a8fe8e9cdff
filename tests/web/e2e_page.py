#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The page around the game, in headless Chromium against the board, as a
player meets it:
  - caching: every file the page names carries its hash and is kept for a
    year, the page and loader are asked again and answered 304, a return
    visit moves next to nothing;
  - offline: after one visit the game starts with the board gone;
  - phones: at 320x480, 360x740 and 740x360, and after a turn of the phone in
    the middle of a round, every window lies whole in the page; a round is
    won by taps alone;
  - screen readers: the accessibility tree names the goal, each bit with its
    pressed state, the summary, the code and the board's own addresses;
  - leaving: between Start and the game over the page asks first.
Screenshots in BUILD_DIR/web-page-*.png (and SHOTS_DIR, when given).

Usage: e2e_page.py BUILD_DIR [SHOTS_DIR]"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
SHOTS = sys.argv[2] if len(sys.argv) > 2 else None
BOARD = os.path.join(BUILD, "host", "quillorn-board")
BACKGROUND = (51, 51, 51)
FRAME_LEFT, FRAME_TOP = 4, 26
# Outer sizes of the windows, CSS pixels.
TITLE, MAIN, GAME_OVER = (415, 255), (345, 212), (345, 423)
# Main window controls, twips of its client area (x, y, w, h).
START, SUBMIT = (135, 1920, 975, 375), (3960, 1920, 975, 375)
SPEED_GRAPH = (1920, 5460, 1215, 255)
BIT_LEFT, BIT_STEP, BLUE_TOP, BIT_SIZE = 120, 480, 1200, (495, 585)


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    print("PASS: " + what, flush=True)


def save(driver, what):
    path = os.path.join(BUILD, "web-page-%s.png" % what)
    browser.shot(driver, save=path)
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        shutil.copy(path, os.path.join(SHOTS, "%s.png" % what))


def start_board(work, port=0, site=BUILD):
    board = subprocess.Popen([BOARD, "serve", "--listen", "127.0.0.1:%d" % port, "--no-access-log",
                              "--database", os.path.join(work, "board.sqlite"), "--web", site],
                             stdout=subprocess.PIPE, text=True)
    match = re.search(r"serving (http://127\.0\.0\.1:\d+)/", board.stdout.readline())
    if not match:
        board.kill()
        sys.exit("the board did not start")
    return board, match.group(1)


def stop(board):
    board.terminate()
    board.wait(timeout=30)


def fetch(url, headers=None):
    request = urllib.request.Request(url, headers=headers or {})
    try:
        with urllib.request.urlopen(request, timeout=browser.WAIT) as r:
            return r.status, dict(r.headers), r.read()
    except urllib.error.HTTPError as e:
        return e.code, dict(e.headers), e.read()


def caching(base):
    """Each file the page names, and the page, loader and manifest themselves."""
    _, _, page = fetch(base + "/play/")
    page = page.decode()
    named = sorted(set(re.findall(r"[a-z_0-9-]+\.[0-9a-f]{10}\.[a-z]+", page)))
    check(any(n.endswith(".wasm") for n in named) and any(n.endswith(".js") for n in named),
          "the page names its program and wasm by hashed names: " + ", ".join(named))
    check("rel=\"preload\"" not in page, "the page itself preloads nothing (the loader does, "
          "where the wasm can run)")
    for name in named + ["", "quillorn_page.js", "quillorn_sw.js", "quillorn.webmanifest"]:
        status, head, body = fetch(base + "/play/" + name, {"Accept-Encoding": "gzip, br"})
        hashed = name in named
        check(status == 200 and head.get("Cache-Control") ==
              ("public, max-age=31536000, immutable" if hashed else "no-cache") and
              head.get("ETag", "").startswith('"'),
              "/play/%s: %s, tagged %s" % (name, head.get("Cache-Control"), head.get("ETag")))
        again, _, rest = fetch(base + "/play/" + name,
                               {"Accept-Encoding": "gzip, br", "If-None-Match": head["ETag"]})
        check(again == 304 and not rest, "/play/%s again with its tag: 304, no body" % name)
        if name.endswith(".wasm"):
            check(head.get("Content-Encoding") == "br", "the wasm goes as Brotli, %d B" % len(body))
    for path in ("/", "/style.css", "/submit"):
        _, head, _ = fetch(base + path)
        again, _, _ = fetch(base + path, {"If-None-Match": head.get("ETag", "")})
        check(again == 304, "the board's %s again with its tag: 304" % path)


def log_responses(driver):
    """Network.responseReceived of the page so far: (url, status, bytes, from SW)."""
    out = []
    for entry in driver.get_log("performance"):
        m = json.loads(entry["message"])["message"]
        if m["method"] == "Network.responseReceived":
            r = m["params"]["response"]
            out.append((r["url"], r["status"], r.get("encodedDataLength", 0),
                        r.get("fromServiceWorker", False)))
    return out


def window_boxes(driver):
    """Bounding box of what is not page background, in screenshot pixels, and the picture."""
    pic = browser.shot(driver)
    xs, ys = set(), set()
    for y in range(0, pic.height):
        for x in range(0, pic.width, 2):
            p = pic.at(x, y)
            if max(abs(p[i] - BACKGROUND[i]) for i in range(3)) > 6:
                xs.add(x)
                ys.add(y)
    if not xs:
        return None, pic
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1), pic


def whole(driver, size, what, outer):
    """The window, of that outer size in CSS pixels, lies whole in the page."""
    def shown():
        box, pic = window_boxes(driver)
        if not box:
            return None
        w, h = box[2] - box[0], box[3] - box[1]
        # Scaled alike both ways, to the page's scale.
        scale = w / outer[0]
        if abs(h / outer[1] - scale) > 0.03 or scale > 1.01:
            return None
        inside = box[0] >= 1 and box[1] >= 1 and box[2] <= pic.width - 1 and box[3] <= pic.height - 1
        return (box, scale) if inside else None
    box, scale = browser.poll("%s whole in a %dx%d page" % (what, size[0], size[1]), shown)
    check(True, "%s whole in a %dx%d page, at %.2f of its size" % (what, size[0], size[1], scale))
    return box, scale


def textured(driver, box, scale, what):
    """The main window's client area shows its background texture, as at desktop
    size: near-white there is only the buttons and some text (a twentieth of it,
    drawn right), where a window drawn at a page scale below 1 showed white
    holes and lost faces."""
    pic = browser.shot(driver)
    left, top = int(box[0] + FRAME_LEFT * scale), int(box[1] + FRAME_TOP * scale)
    right, bottom = int(box[2] - FRAME_LEFT * scale), int(box[3] - FRAME_LEFT * scale)
    white = sum(1 for y in range(top, bottom) for x in range(left, right) if min(pic.at(x, y)) > 225)
    share = white / max(1, (right - left) * (bottom - top))
    check(share < 0.12, "%s drawn whole, its background texture showing: %.0f %% near-white"
          % (what, 100 * share))


def phone(driver, size):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})


def tap(driver, box, scale, twips):
    """A tap on the middle of a control of the main window, by its twips."""
    x, y, w, h = twips
    cx = box[0] / scale + FRAME_LEFT + (x + w // 2) // 15
    cy = box[1] / scale + FRAME_TOP + (y + h // 2) // 15
    for kind in ("touchStart", "touchEnd"):
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [] if kind == "touchEnd" else [{"x": cx, "y": cy}]})
    time.sleep(0.05)


def ax_nodes(driver):
    nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    by_id = {n["nodeId"]: n for n in nodes}
    out = []
    for n in nodes:
        if n.get("ignored"):
            continue
        props = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
        props["description"] = n.get("description", {}).get("value", "")
        name = n.get("name", {}).get("value", "")
        if not name and props["description"]:
            # A line of text is named by the text it holds.
            name = "".join(by_id[c].get("name", {}).get("value", "") for c in n.get("childIds", [])
                           if c in by_id)
        out.append((n.get("role", {}).get("value", ""), name, props))
    return out


def goal_of(driver):
    """The goal, as the accessibility tree names it."""
    for role, name, props in ax_nodes(driver):
        m = re.match(r"^(Goal )?(\d+)$", name.strip())
        if m and (m.group(1) or props["description"] == "The Goal"):
            return int(m.group(2))
    return None


def bits(driver):
    return [(name, props.get("pressed")) for role, name, props in ax_nodes(driver)
            if role == "button" and re.match(r"^(Your|Computer)('s)? bit \d+", name)]


def dump(driver, what):
    lines = ["%s %r %s" % (role, name, {k: v for k, v in props.items()
                                       if k in ("pressed", "live", "disabled", "description") and v})
             for role, name, props in ax_nodes(driver) if name or props.get("pressed")]
    text = "\n".join(lines) + "\n"
    for folder in [BUILD] + ([SHOTS] if SHOTS else []):
        with open(os.path.join(folder, "web-page-ax-%s.txt" % what), "w") as f:
            f.write(text)
    return text


def leaving_asks(driver, size):
    """Whether a reload of the page now asks first. WebDriver answers such a
    question itself, with leave, so the question is read from DevTools' log
    and the page comes back at its title."""
    driver.get_log("performance")
    browser.evaluate(driver, "setTimeout(() => location.reload(), 0)")
    time.sleep(0.5)
    title_whole(driver, size)
    for entry in driver.get_log("performance"):
        m = json.loads(entry["message"])["message"]
        if m["method"] == "Page.javascriptDialogOpening" and m["params"]["type"] == "beforeunload":
            return True
    return False


def placed(driver):
    """The windows' and the code box's places on the page (CSS pixels), as
    the reader's copy gives them: {window caption: rect}, code rect, page size."""
    return browser.evaluate(driver, """(() => {
        const rect = (e) => e.dataset.rect.split(' ').map(Number);
        const windows = {};
        for (const s of document.querySelectorAll('#reader > section'))
            windows[s.getAttribute('aria-label')] = rect(s);
        const code = [...document.querySelectorAll('#reader p')].find(
            p => p.textContent.startsWith('Validation code'));
        const c = document.querySelector('canvas');
        return [windows, code ? rect(code) : null, [c.clientWidth, c.clientHeight]];
    })()""")


def graph_placed(driver, size, beside):
    """With the graph open at the game over: both windows whole in the page,
    the graph clear of the code, and beside the main window where there is room."""
    def two():
        windows, code, page = placed(driver)
        graph = [r for name, r in windows.items() if not name.startswith("Score")]
        main = [r for name, r in windows.items() if name.startswith("Score")]
        return (graph[0], main[0], code, page) if graph and main and code else None
    graph, main, code, page = browser.poll("the graph beside the game over", two)
    time.sleep(0.3)  # placed once both are shown
    windows, code, page = placed(driver)
    graph = [r for name, r in windows.items() if not name.startswith("Score")][0]
    main = [r for name, r in windows.items() if name.startswith("Score")][0]
    inside = all(r[0] >= FRAME_LEFT and r[1] >= FRAME_TOP and r[0] + r[2] + FRAME_LEFT <= page[0] and
                 r[1] + r[3] + FRAME_LEFT <= page[1] for r in (graph, main))
    check(inside, "at %dx%d both windows lie whole in the page: graph %s, main %s, page %s" % (
        size + (graph, main, page)))
    apart = (graph[0] + graph[2] <= code[0] or code[0] + code[2] <= graph[0] or
             graph[1] - FRAME_TOP >= code[1] + code[3] or graph[1] + graph[3] + FRAME_LEFT <= code[1])
    check(apart, "the graph is not over the code: graph %s, code %s" % (graph, code))
    if beside:
        check(graph[0] >= main[0] + main[2] + FRAME_LEFT, "the graph opens beside the main window")


def title_whole(driver, size):
    return whole(driver, size, "the title window", TITLE)


def visits(driver, base, size):
    """First visit, the return visit, leaving, the reader's tree, offline."""
    url = base + "/play/"
    driver.get(url)
    title_whole(driver, size)
    check(browser.evaluate(driver, "document.title") == "Quillorn", "the page is titled Quillorn")
    browser.poll("the service worker in charge", lambda: browser.evaluate(
        driver, "navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)",
        await_promise=True))
    check(True, "a service worker keeps the game after the first visit")
    # Wait until it has everything the page names.
    browser.poll("the offline copy", lambda: browser.evaluate(driver, """caches.open('quillorn').then(
        s => s.keys()).then(k => k.filter(r => /\\.[0-9a-f]{10}\\.wasm$/.test(r.url)).length === 1)""",
        await_promise=True))
    log_responses(driver)

    driver.get(url)
    title_whole(driver, size)
    seen = log_responses(driver)
    network = [(u, s, n) for u, s, n, sw in seen if not sw]
    moved = sum(n for _, _, n in network)
    check(not any(u.endswith(".wasm") and s == 200 and n > 1000 for u, s, n in network),
          "a return visit takes the wasm from the offline copy")
    check(moved < 20000, "a return visit moves %d B over the network" % moved)

    # Before Start a reload asks nothing; between Start and the game over it asks.
    check(not leaving_asks(driver, size), "at the title, leaving the page asks nothing")
    browser.key(driver, "Enter")
    whole(driver, size, "the main window", MAIN)
    dump(driver, "main")
    browser.key(driver, "Enter")  # Start
    goal = browser.poll("the goal named for a reader", lambda: goal_of(driver))
    browser.key(driver, "a")  # the 128 bit, on the default keys
    # The reader is told a moment after the window has drawn it.
    marks = browser.poll("the lit bit told to a reader", lambda: (lambda m: m if any(
        v in ("true", True) for v in m.values()) else None)(dict(bits(driver))))
    check(len(marks) == 16 and all(v in ("true", "false", True, False) for v in marks.values()),
          "a reader finds all sixteen bits as toggle buttons with their pressed state: %s" % marks)
    lit = [n for n, v in marks.items() if n.startswith("Your") and v in ("true", True)]
    check(len(lit) == 1 and "128" in lit[0], "the bit the key lit reads as pressed: %s" % lit)
    check(browser.evaluate(driver, "document.activeElement.tagName") == "CANVAS",
          "the keyboard stays with the game's canvas")
    active = browser.evaluate(driver, "document.querySelector('canvas').getAttribute('aria-activedescendant')")
    focused = browser.evaluate(driver, "document.getElementById(%s).textContent" % json.dumps(active or ""))
    check(focused == "Submit", "the game's focus, Submit, is the canvas's active descendant")
    dump(driver, "round")
    # A wrong sum ends the game (128 is lit and the goal is not 128, or two bits are).
    if goal == 128:
        browser.key(driver, "s")
    browser.key(driver, "Enter")
    whole(driver, size, "the game over", GAME_OVER)
    text = dump(driver, "game-over")
    summary = re.search(r"You won \d+ rounds? in [^']*", text)
    check(summary is not None, "a reader reads the summary: " + (summary.group(0) if summary else ""))
    check(base + "/" in text and base + "/submit" in text,
          "the game over's addresses are the serving board's own: %s/, %s/submit" % (base, base))
    check("Validation code: Sorry, you'll need at least a 90" in text,
          "a reader reads the validation code's box")
    check(browser.evaluate(driver, "document.title").startswith("Score"),
          "the page's title follows the window's caption: %s" % browser.evaluate(driver, "document.title"))
    # The reader's Speed Graph button presses the game's.
    browser.evaluate(driver, """[...document.querySelectorAll('#reader button')].find(
        b => b.textContent === 'Speed Graph').click()""")
    graph_placed(driver, size, True)
    save(driver, "graph-%dx%d" % size)
    check(not leaving_asks(driver, size), "at the game over, leaving asks nothing")
    browser.key(driver, "Enter")
    whole(driver, size, "the main window", MAIN)
    browser.key(driver, "Enter")  # Start
    browser.poll("the goal", lambda: goal_of(driver))
    check(leaving_asks(driver, size), "mid-round, leaving the page asks first")


def offline(driver, base, board):
    stop(board)
    started = time.monotonic()
    driver.get(base + "/play/")
    title_whole(driver, (1024, 768))
    check(True, "with the board gone, the game starts from its offline copy in %.2f s" % (
        time.monotonic() - started))


def next_release(work):
    """The served files again, with the styles changed: a new name for them."""
    site = os.path.join(work, "release-2")
    os.makedirs(site)
    for name in os.listdir(BUILD):
        if os.path.isfile(os.path.join(BUILD, name)) and not name.endswith((".gz", ".br")):
            shutil.copy(os.path.join(BUILD, name), site)
    with open(os.path.join(site, "quillorn.html")) as f:
        page = f.read()
    old = re.search(r"quillorn_page\.[0-9a-f]{10}\.css", page).group(0)
    with open(os.path.join(site, old)) as f:
        styles = f.read() + "/* the next release */\n"
    new = "quillorn_page.%s.css" % hashlib.sha256(styles.encode()).hexdigest()[:10]
    with open(os.path.join(site, new), "w") as f:
        f.write(styles)
    with open(os.path.join(site, "quillorn.html"), "w") as f:
        f.write(page.replace(old, new))
    return site, old, new


def update(driver, work, base):
    """A new release on the same address: the first visit that reaches it
    takes it, and the old release's files leave the offline copy."""
    site, old, new = next_release(work)
    board, _ = start_board(work, int(base.rsplit(":", 1)[1]), site)
    driver.get(base + "/play/")
    title_whole(driver, (1024, 768))
    kept = lambda: browser.evaluate(driver, """caches.open('quillorn').then(s => s.keys())
        .then(k => k.map(r => r.url.split('/').pop()))""", await_promise=True)
    browser.poll("the new release in the offline copy", lambda: new in kept() and old not in kept())
    check(browser.evaluate(driver, "document.querySelector('link[rel=stylesheet]').href")
          .endswith(new), "a new release is taken on the first visit that reaches it: " + new)
    check(True, "the old release's %s has left the offline copy" % old)
    return board


def phones(driver, base):
    url = base + "/play/"
    for size in ((320, 480), (360, 740), (740, 360)):
        phone(driver, size)
        driver.get(url)
        title_whole(driver, size)
        save(driver, "title-%dx%d" % size)
        browser.key(driver, "Enter")
        box, scale = whole(driver, size, "the main window", MAIN)
        # A round by taps alone: Start, the goal's bits, Submit.
        tap(driver, box, scale, START)
        goal = browser.poll("the goal", lambda: goal_of(driver))
        if size == (740, 360):
            # The phone turned mid-round: the window is placed whole again.
            phone(driver, (360, 740))
            box, scale = whole(driver, (360, 740), "the main window after a turn mid-round", MAIN)
        for i in range(8):
            if goal & (128 >> i):
                tap(driver, box, scale, (BIT_LEFT + i * BIT_STEP, BLUE_TOP) + BIT_SIZE)
        tap(driver, box, scale, SUBMIT)
        time.sleep(0.2)
        box, scale = whole(driver, size if size != (740, 360) else (360, 740), "the main window after the round", MAIN)
        check(True, "a round won by taps at %dx%d: goal %d" % (size + (goal,)))
        save(driver, "round-%dx%d" % size)
        textured(driver, box, scale, "the main window after the round at %dx%d" % size)
        # The next round lost at once: the game over, grown, still whole.
        tap(driver, box, scale, START)
        browser.poll("the next goal", lambda: goal_of(driver))
        tap(driver, box, scale, SUBMIT)
        box, scale = whole(driver, size if size != (740, 360) else (360, 740), "the game over", GAME_OVER)
        save(driver, "game-over-%dx%d" % size)
        textured(driver, box, scale, "the game over at %dx%d" % size)
        if size == (360, 740):
            tap(driver, *whole(driver, size, "the game over", GAME_OVER), SPEED_GRAPH)
            graph_placed(driver, size, False)
            save(driver, "graph-%dx%d" % size)
        if size == (740, 360):
            # Turned back, the grown window is scaled to the short side.
            phone(driver, size)
            box, scale = whole(driver, size, "the game over turned back", GAME_OVER)
            save(driver, "game-over-%dx%d-turned-back" % size)
            textured(driver, box, scale, "the game over turned back")


def main():
    work = tempfile.mkdtemp(prefix="quillorn-web-page-")
    board, base = start_board(work)
    driver = profile = None
    try:
        caching(base)
        driver, profile = browser.start(network_log=True)
        driver.set_page_load_timeout(browser.WAIT)
        driver.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": True})
        visits(driver, base, (1024, 768))
        offline(driver, base, board)
        board = update(driver, work, base)
        phones(driver, base)
    except Exception:
        if driver:
            try:
                browser.shot(driver, save=os.path.join(BUILD, "web-page-failure.png"))
                print("screenshot of the failure: " + os.path.join(BUILD, "web-page-failure.png"))
                for entry in driver.get_log("browser"):
                    print("console: " + entry["message"][:300])
            except Exception:
                pass
        raise
    finally:
        if driver:
            browser.stop(driver, profile)
        if board.poll() is None:
            stop(board)
        shutil.rmtree(work, ignore_errors=True)
    print("e2e_page: all passed")


if __name__ == "__main__":
    main()
