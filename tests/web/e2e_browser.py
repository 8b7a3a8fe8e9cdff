#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The game in headless Chromium, played as a player plays it: the page loads
and the title shows (read from the canvas's pixels), Enter begins, 90 rounds
are won by keys, the next is lost while the page is hidden behind another tab
(the computer keeps real time there), the game over grows the window, the
validation code is copied to the clipboard and read back by the keeper, and
Exit shows the end page, whose Play again starts anew, and the title of the
reloaded page shows the best of the game kept in the browser's storage. The page is served by
the scoreboard at /play/, or, without one, by tests/web/page_server.py.
Screenshots in BUILD_DIR/web-*.png.

Usage: e2e_browser.py BUILD_DIR [KEEPER [BOARD]]
(the page as make web leaves it in BUILD_DIR; KEEPER and BOARD default to the
native keeper and board make web builds in BUILD_DIR/host; "-" for BOARD
serves the page without the board)"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import goal_reader  # noqa: E402
import page_server  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
KEEPER = sys.argv[2] if len(sys.argv) > 2 else os.path.join(BUILD, "host", "quillorn-keeper")
BOARD = sys.argv[3] if len(sys.argv) > 3 else os.path.join(BUILD, "host", "quillorn-board")
BACKGROUND = (51, 51, 51)  # the page where no window is
FRAME_LEFT, FRAME_TOP = 4, 26  # a floating window's border and title bar
TITLE_SIZE = (407, 225)
MAIN_SIZE, EXPANDED_HEIGHT = (337, 182), 393
BIT_KEYS = "asdfjkl;"  # the default keys, for 128 down to 1
RUSSIAN_BIT_KEYS = "фываолдж"  # the same physical keys on a Russian layout
WINS = int(os.environ.get("QUILLORN_WEB_WINS", "90"))  # the fewest won rounds that earn a validation code
# From the main window's table, in twips.
CODE_BOX = (135, 3705, 4755, 750)
EXIT_BUTTON = (120, 5400, 1095, 375)
BIT_LEFTS = (120, 600, 1080)
BLUE_ROW_TOP = 1200
BIT_SIZE = (495, 585)
# The title window's line of the personal best, in twips.
BEST_LINE = (120, 3150, 5865, 225)
# Where the page keeps the player's state folder: IDBFS's database and store.
STATE_DB, STATE_STORE = "/home/web_user/.local/state", "FILE_DATA"
HISTORY_FILE = STATE_DB + "/quillorn/history.json"


def px(twips):
    return twips // 15


def interval_after(won):
    """The computer's delay per bit after `won` won rounds (a level begins every 20)."""
    interval = 2000
    for score in range(1, won + 1):
        interval = 2000 if score % 20 == 0 and score <= 100 else round(interval * 0.95)
    return interval


class Game:
    def __init__(self, driver, name):
        self.d = driver
        self.name = name
        self.digits = goal_reader.templates(driver)
        size = browser.evaluate(driver, "[innerWidth, innerHeight]")
        self.width, self.height = size

    def save(self, what):
        path = os.path.join(BUILD, "web-%s.png" % what)
        browser.shot(self.d, save=path)
        return path

    def window(self):
        """The outer rectangle of the window over the page's middle column, or None."""
        column = browser.shot(self.d, self.width // 2, 0, 1, self.height)
        ys = [y for y in range(self.height) if column.at(self.width // 2, y) != BACKGROUND]
        if not ys:
            return None
        middle = (ys[0] + ys[-1]) // 2
        row = browser.shot(self.d, 0, middle, self.width, 1)
        xs = [x for x in range(self.width) if row.at(x, middle) != BACKGROUND]
        return xs[0], ys[0], xs[-1] + 1, ys[-1] + 1

    def client(self, size):
        """The client area's origin once a window of that client size shows."""
        def shown():
            w = self.window()
            if w and (w[2] - w[0] - 2 * FRAME_LEFT, w[3] - w[1] - FRAME_TOP - FRAME_LEFT) == size:
                return w
            return None
        w = browser.poll("a window with a client area of %dx%d" % size, shown)
        return w[0] + FRAME_LEFT, w[1] + FRAME_TOP

    def region(self, origin, twips):
        x, y, w, h = twips
        return browser.shot(self.d, origin[0] + px(x), origin[1] + px(y), px(w), px(h))

    def ink(self, origin, twips):
        """How many white pixels a control's rectangle holds."""
        pic = self.region(origin, twips)
        return sum(1 for y in range(pic.top, pic.top + pic.height)
                   for x in range(pic.left, pic.left + pic.width) if min(pic.at(x, y)) > 200)

    def goal(self, origin):
        return goal_reader.read(self.region(origin, (4080, 795, 795, 375)), self.digits)

    def keys(self, *names):
        for name in names:
            browser.key(self.d, name)


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    print("PASS: " + what, flush=True)


def title_shows(game):
    origin = game.client(TITLE_SIZE)
    # The title's gold letters, drawn where the title picture lies.
    def gold():
        pic = game.region(origin, (120, 120, 5880, 1500))
        return sum(1 for y in range(pic.top, pic.top + pic.height)
                   for x in range(pic.left, pic.left + pic.width)
                   if pic.at(x, y)[0] > 200 and pic.at(x, y)[1] > 140 and pic.at(x, y)[2] < 110) > 800
    browser.poll("the title's gold letters", gold)
    return origin


def stored_history(driver):
    """The history file as the page's IndexedDB holds it, or None."""
    return browser.evaluate(driver, """
        new Promise((resolve) => {
            const open = indexedDB.open(%r);
            open.onerror = () => resolve(null);
            open.onsuccess = () => {
                const db = open.result;
                if (!db.objectStoreNames.contains(%r)) { db.close(); resolve(null); return; }
                const get = db.transaction(%r).objectStore(%r).get(%r);
                get.onsuccess = () => {
                    db.close();
                    resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
                };
                get.onerror = () => { db.close(); resolve(null); };
            };
        })""" % (STATE_DB, STATE_STORE, STATE_STORE, STATE_STORE, HISTORY_FILE), await_promise=True)


def send_code(driver, origin, code):
    """The page's link to the board's form: a new tab, the code filled in."""
    link = browser.poll("the link to send the code", lambda: browser.evaluate(driver, """(() => {
        const p = document.getElementById('send');
        return p.hidden ? null : document.getElementById('send-link').href; })()"""))
    check(link == origin + "/submit?code=" + urllib.parse.quote(code, safe=""),
          "at the game over the page links to the board's own form with the code")
    box = browser.evaluate(driver, """(() => { const r = document.getElementById('send-link')
        .getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()""")
    tabs = driver.window_handles
    browser.click(driver, int(box[0]), int(box[1]))
    opened = browser.poll("the form's tab", lambda: [h for h in driver.window_handles if h not in tabs])
    driver.switch_to.window(opened[0])
    filled = browser.poll("the form filled in", lambda: driver.execute_script(
        "const c = document.getElementById('code'); return c && c.value;"))
    check(" ".join(filled.split()) == " ".join(code.split()),
          "the board's form opens in a new tab with the code filled in")
    check(driver.execute_script("return document.getElementById('name').value") == "",
          "the name is left for the player to type")
    driver.close()
    driver.switch_to.window(tabs[0])


def play(driver, url, keeper, origin=None):
    driver.set_page_load_timeout(browser.WAIT)
    # The clipboard, for the code's copy; the page counts as focused while headless.
    driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": re.match(r"https?://[^/]+", url).group(0), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    driver.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": True})
    start = time.monotonic()
    driver.get(url)
    game = Game(driver, "game")
    title = title_shows(game)
    check(True, "the title shows %.2f s after navigation" % (time.monotonic() - start))
    check(game.ink(title, BEST_LINE) == 0, "a fresh browser's title shows no personal best")
    game.save("title")
    check(browser.evaluate(driver, "document.title") == "Quillorn", "the page is titled Quillorn")

    game.keys("Enter")
    main = game.client(MAIN_SIZE)
    check(True, "Enter on the title begins: the main window, client area %dx%d" % MAIN_SIZE)
    game.save("main")

    for won in range(WINS):
        game.keys("Enter")  # Start has the focus between rounds
        # The goal shows once the round has begun; two equal readings in a row.
        def steady():
            a = game.goal(main)
            return a if a and a == game.goal(main) else None
        if won == 0:
            time.sleep(0.2)
        goal = browser.poll("the goal of round %d" % (won + 1), steady)
        if won == 0:
            game.save("round")
        if won == 1:
            # Escape has nothing to minimize the window to: it stays, the round goes on.
            game.keys("Escape")
            check(game.client(MAIN_SIZE) == main, "Escape leaves the window where it is")
        # The first round typed on a Russian layout: the bit keys are physical keys.
        keys = RUSSIAN_BIT_KEYS if won == 0 else BIT_KEYS
        game.keys(*[keys[i] for i in range(8) if goal & (128 >> i)])
        game.keys("Enter")  # Submit
        # A won round keeps the window's size; a lost one grows it.
        time.sleep(0.05)
        w = game.window()
        if w[3] - w[1] - FRAME_TOP - FRAME_LEFT != MAIN_SIZE[1]:
            game.save("lost-by-mistake")
            raise AssertionError("round %d, goal read as %d, was lost" % (won + 1, goal))
        if won == 0:
            check(True, "a round won by keys on a Russian layout: goal %d" % goal)
    check(True, "%d rounds won by keys" % WINS)

    # The next round with the browser's window minimized, which hides the page
    # and holds its timers back to once a second: the computer completes the
    # goal on real time all the same. A bit key while the round runs lights its bit; one that
    # comes a little after the computer's eighth tick finds the round over.
    ticks_ms = 8 * interval_after(WINS)
    game.keys("Enter")
    started = time.monotonic()
    window = driver.execute_cdp_cmd("Browser.getWindowForTarget", {})["windowId"]
    def window_state(state):
        driver.execute_cdp_cmd("Browser.setWindowBounds",
                               {"windowId": window, "bounds": {"windowState": state}})
    # Focus emulation would keep the page counted as visible.
    driver.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": False})
    window_state("minimized")
    browser.poll("the game's page to be hidden",
                 lambda: browser.evaluate(driver, "document.visibilityState") == "hidden")
    check(True, "the browser's window minimized hides the page")
    time.sleep(max(0.0, started + ticks_ms / 2000.0 - time.monotonic()))
    game.keys(BIT_KEYS[0])
    time.sleep(max(0.0, started + ticks_ms / 1000.0 + 0.25 - time.monotonic()))
    game.keys(BIT_KEYS[1])
    late = time.monotonic() - started - ticks_ms / 1000.0
    check(browser.evaluate(driver, "document.visibilityState") == "hidden",
          "still hidden %.2f s after the round's eighth tick was due" % late)
    window_state("normal")
    browser.poll("the page visible again",
                 lambda: browser.evaluate(driver, "document.visibilityState") == "visible")
    driver.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": True})
    grown = game.client((MAIN_SIZE[0], EXPANDED_HEIGHT))
    check(grown == main, "the game over grows the window in place")
    faces = [game.region(main, (left, BLUE_ROW_TOP, BIT_SIZE[0], BIT_SIZE[1])).rgb
             for left in BIT_LEFTS[:3]]
    check(faces[1] == faces[2],
          "the hidden round ended on time: the key after its end lit no bit")
    check(faces[0] != faces[1], "the key while hidden, mid-round, lit its bit")
    game.save("game-over")

    # The code: all of it selected and copied, as the window asks.
    x, y, w, h = CODE_BOX
    browser.click(driver, main[0] + px(x + w // 2), main[1] + px(y + h // 2))
    browser.key(driver, "a", modifiers=2)
    browser.key(driver, "c", modifiers=2)
    code = browser.poll("the code on the clipboard", lambda: (browser.evaluate(
        driver, "navigator.clipboard.readText()", await_promise=True) or "").strip() or None,
        timeout=10)
    read = subprocess.run([keeper, code], capture_output=True, text=True, timeout=30)
    check(read.returncode == 0 and "check: ok" in read.stdout,
          "the keeper reads the copied code: " + " | ".join(read.stdout.split("\n")[:2]))
    check("score: %d" % WINS in read.stdout, "the code holds the score, %d" % WINS)
    # What a screen reader finds there: the code itself, as text.
    names = [n.get("name", {}).get("value", "") for n in driver.execute_cdp_cmd(
        "Accessibility.getFullAXTree", {})["nodes"]]
    check(any(" ".join(n.split()) == "Validation code: " + " ".join(code.split()) for n in names),
          "the accessibility tree reads the validation code")
    if origin:
        send_code(driver, origin, code)

    # Exit: the windows go and the page says the game has ended.
    x, y, w, h = EXIT_BUTTON
    browser.click(driver, main[0] + px(x + w // 2), main[1] + px(y + h // 2))
    browser.poll("the end page", lambda: browser.evaluate(
        driver, "!document.getElementById('ended').hidden"))
    check("Quillorn has ended." in browser.evaluate(driver, "document.body.innerText"),
          "Exit shows the end page")
    game.save("ended")
    kept = json.loads(browser.poll("the history in the page's storage",
                                   lambda: stored_history(driver)))
    games = kept["games"]
    check(len(games) == 1 and games[0]["wonRounds"] == WINS,
          "the game is kept in IndexedDB: %d rounds won" % games[0]["wonRounds"])
    browser.evaluate(driver, "document.getElementById('again').click()")
    again = Game(driver, "again")
    title = title_shows(again)
    check(True, "Play again starts the game anew")
    # The reload read the history back: its best is written under Begin.
    browser.poll("the personal best on the reloaded title",
                 lambda: again.ink(title, BEST_LINE) > 150)
    check(True, "after the reload the title shows the personal best (%d white pixels)"
          % again.ink(title, BEST_LINE))
    again.save("title-best")


def start_board(work):
    """The scoreboard serving the page from BUILD on a free loopback port."""
    board = subprocess.Popen([BOARD, "serve", "--listen", "127.0.0.1:0", "--no-access-log",
                              "--database", os.path.join(work, "board.sqlite"), "--web", BUILD],
                             stdout=subprocess.PIPE, text=True)
    line = board.stdout.readline()  # where it listens, or it has exited
    match = re.search(r"serving (http://127\.0\.0\.1:\d+/)", line)
    if not match:
        board.kill()
        sys.exit("the board did not start: " + line)
    return board, match.group(1)


def main():
    work = tempfile.mkdtemp(prefix="quillorn-web-e2e-")
    board = server = base = None
    if BOARD != "-":
        board, base = start_board(work)
        with urllib.request.urlopen(base, timeout=browser.WAIT) as top:
            check('href="/play/"' in top.read().decode(), "the board's top page links to /play/")
        url = base + "play/"
    else:
        server, url = page_server.start(BUILD)
    driver, profile = browser.start()
    try:
        play(driver, url, KEEPER, base.rstrip("/") if base else None)
    except Exception:
        try:
            path = os.path.join(BUILD, "web-failure.png")
            browser.shot(driver, save=path)
            print("screenshot of the failure: " + path)
            for entry in driver.get_log("browser"):
                print("console: " + entry["message"][:300])
        except Exception:
            pass
        raise
    finally:
        browser.stop(driver, profile)
        if server:
            server.shutdown()
        if board:
            board.terminate()
            board.wait(timeout=30)
        shutil.rmtree(work, ignore_errors=True)
    print("e2e_browser: all passed")


if __name__ == "__main__":
    main()
