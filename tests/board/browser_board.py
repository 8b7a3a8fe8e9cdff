#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The board in a real browser: headless Chromium, driven over WebDriver,
opens the form, pastes a code the way a mail reader quotes it, submits, and
reads the rank and the name back as text; then the top 50 on a phone's width
and a desktop's, where nothing may stick out sideways and a long name is
clipped to its cell. Leaves screenshots of the top 50 (at 900, 360 and 1280
px) and of a refusal in the build directory.

Usage: browser_board.py QUILLORN_BOARD BOARD_CODES BUILD_DIR"""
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

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as ec
from selenium.webdriver.support.ui import WebDriverWait

BOARD, CODES, BUILD = sys.argv[1:4]
WAIT = 20  # seconds, for any one page


def codes(count, *options):
    out = subprocess.run([CODES, str(count), *options], check=True, capture_output=True, text=True)
    return out.stdout.split()


def start_board(database, log):
    """The board, its standard output (the access log) going to `log`."""
    out = open(log, "w")
    board = subprocess.Popen([BOARD, "serve", "--listen", "127.0.0.1:0", "--database", database],
                             stdout=out, text=True)
    for _ in range(200):  # the server says where it listens, or exits
        with open(log) as f:
            match = re.search(r"serving (http://127\.0\.0\.1:\d+/)", f.read())
        if match or board.poll() is not None:
            break
        time.sleep(0.05)
    if not match:
        board.kill()
        sys.exit("the board did not start")
    return board, match.group(1)


def submit(url, name, code):
    """The rank, or the refusal's slug."""
    body = json.dumps({"name": name, "code": code}).encode()
    request = urllib.request.Request(url + "api/submit", body, {"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(request, timeout=WAIT) as answer:
            assert answer.status == 201, answer.status
            return json.load(answer)["rank"]
    except urllib.error.HTTPError as refused:
        return json.load(refused)["error"]


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=900,900",
                 "--user-data-dir=" + profile):
        options.add_argument(flag)
    # Chromium's sandbox cannot start as root; nowhere else is it turned off.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    return webdriver.Chrome(service=Service(driver), options=options)


def main():
    work = tempfile.mkdtemp(prefix="quillorn-browser-")
    board, url = start_board(os.path.join(work, "board.sqlite"), os.path.join(work, "access.log"))
    driver = None
    try:
        for i, (name, code) in enumerate(zip(["Ann", "Bo Lee", "Zoë", "Ζωή"],
                                             codes(4, "--score", "96", "--time", "290", "--seed", "11"))):
            assert isinstance(submit(url, name, code), int)
        driver = browser(os.path.join(work, "profile"))
        driver.set_page_load_timeout(WAIT)
        wait = WebDriverWait(driver, WAIT)

        mine = codes(1, "--score", "150", "--time", "420.125", "--seed", "99")[0]
        name = '<b>"Quill"</b>'
        driver.get(url + "submit")
        # Wrapped and quoted, as a reply in a mail program shows it.
        quoted = "> " + mine[:40] + "\n> " + mine[40:]
        driver.find_element(By.ID, "code").send_keys(quoted)
        driver.find_element(By.ID, "name").send_keys(name)
        driver.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        answer = wait.until(ec.presence_of_element_located((By.CSS_SELECTOR, ".answer strong")))
        assert answer.text == "Rank 1", answer.text
        text = driver.find_element(By.CSS_SELECTOR, ".answer p").text
        assert text.startswith(name + ": 150 rounds"), text
        assert not driver.find_elements(By.CSS_SELECTOR, ".answer p b"), "the name became markup"

        driver.get(url)
        wait.until(ec.presence_of_element_located((By.CSS_SELECTOR, "tbody tr")))
        rows = driver.find_elements(By.CSS_SELECTOR, "tbody tr")
        assert len(rows) == 5, len(rows)
        first = [cell.text for cell in rows[0].find_elements(By.TAG_NAME, "td")]
        assert first[:5] == ["1", name, "150", "420.125", "2.801"], first
        assert not driver.find_elements(By.CSS_SELECTOR, "td.name b")
        # The stylesheet applied: black ground, as in the game.
        ground = driver.execute_script(
            "return getComputedStyle(document.documentElement).backgroundColor")
        assert ground == "rgb(0, 0, 0)", ground
        driver.save_screenshot(os.path.join(BUILD, "board-top.png"))

        driver.get(url + "submit")
        driver.find_element(By.ID, "code").send_keys(codes(1, "--seed", "5", "--tamper")[0])
        driver.find_element(By.ID, "name").send_keys("Mallory")
        driver.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        reason = wait.until(ec.presence_of_element_located((By.ID, "reason")))
        assert reason.get_attribute("data-reason") == "score-mismatch", reason.get_attribute("data-reason")
        assert driver.find_element(By.ID, "name").get_attribute("value") == "Mallory"
        driver.save_screenshot(os.path.join(BUILD, "board-refusal.png"))

        # The widest name there is, and one heavy with stacked marks.
        long_name = "W" * 24
        heavy = "Z\u0351\u0352\u0357\u035b\u0363\u0364\u0365o\u0316\u0317\u0318\u0319\u031c" \
                "\u031d\u031ee\u0350\u0351\u0352\u0357\u035b"
        extra = codes(2, "--score", "91", "--time", "300", "--seed", "70")
        assert isinstance(submit(url, long_name, extra[0]), int)
        heavy_taken = submit(url, heavy, extra[1])
        if not isinstance(heavy_taken, int):
            print("browser: the name rules refuse the mark-heavy name (%s); clipping is checked "
                  "with the long name" % heavy_taken)
        for width in (360, 1280):
            driver.set_window_size(width, 900)
            driver.get(url)
            wait.until(ec.presence_of_element_located((By.CSS_SELECTOR, "tbody tr")))
            inner = driver.execute_script("return window.innerWidth")
            scroll = driver.execute_script("return document.documentElement.scrollWidth")
            assert scroll <= inner, (width, scroll, inner)
            for row in driver.find_elements(By.CSS_SELECTOR, "tbody tr"):
                cells = row.find_elements(By.TAG_NAME, "td")
                # Rank, name, score and time at any width, the rest on a desktop.
                shown = [c.is_displayed() for c in cells]
                assert all(shown[:4]), (width, shown)
                assert all(shown) == (width >= 1000), (width, shown)
                for c in cells[:4]:
                    box = c.rect
                    assert box["x"] >= 0 and box["x"] + box["width"] <= inner, (width, box)
            cell = driver.find_element(By.XPATH, "//td[@class='name'][@title='%s']" % long_name)
            clipped = driver.execute_script("return arguments[0].scrollWidth > arguments[0].clientWidth", cell)
            assert clipped == (width == 360), (width, clipped)
            assert driver.execute_script("return getComputedStyle(arguments[0]).overflow", cell) == "hidden"
            driver.save_screenshot(os.path.join(BUILD, "board-%d.png" % width))
        print("browser: rank, escaped name, refusal and the phone's width as expected; "
              "screenshots in", BUILD)
    finally:
        if driver:
            driver.quit()
        board.terminate()
        board.wait(timeout=WAIT)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
