# SPDX-License-Identifier: MIT
"""Headless Chromium for the page's tests and benchmark: started on a fresh
profile over WebDriver, driven through the DevTools protocol (keys with their
physical codes, screenshots of a part of the page, tabs), and the page's
canvas read back as pixels."""
import base64
import os
import shutil
import struct
import tempfile
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

WAIT = 30  # seconds, for anything the page should do


def start(width=1024, height=768, profile=None, network_log=False):
    """A headless Chromium on a profile of its own; returns (driver, profile).
    With network_log, driver.get_log("performance") holds DevTools' network events."""
    profile = profile or tempfile.mkdtemp(prefix="quillorn-web-")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    # Qt draws through WebGL, which headless Chromium has only in SwiftShader.
    for flag in ("--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--no-first-run", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=%d,%d" % (width, height),
                 "--user-data-dir=" + profile):
        options.add_argument(flag)
    # Chromium's sandbox cannot start as root; nowhere else is it turned off.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    logs = {"browser": "ALL"}
    if network_log:
        logs["performance"] = "ALL"
    options.set_capability("goog:loggingPrefs", logs)
    # ChromeDriver turns off the holding back of a hidden page's timers, which
    # is what the tests of a hidden page are about.
    options.add_experimental_option("excludeSwitches", [
        "disable-background-timer-throttling", "disable-backgrounding-occluded-windows"])
    driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    return webdriver.Chrome(service=Service(driver), options=options), profile


def stop(driver, profile):
    try:
        driver.quit()
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def evaluate(driver, expression, await_promise=False):
    """The value of a script run in the page; DevTools runs it whatever the
    page's security policy says about scripts."""
    answer = driver.execute_cdp_cmd("Runtime.evaluate", {
        "expression": expression, "awaitPromise": await_promise, "returnByValue": True})
    if "exceptionDetails" in answer:
        raise RuntimeError("%s: %s" % (expression, answer["exceptionDetails"]))
    return answer["result"].get("value")


# Keys as a keyboard sends them: the character, the physical key's code and
# the Windows key code browsers still fill in.
KEYS = {"Enter": ("Enter", "Enter", 13, "\r"), "Escape": ("Escape", "Escape", 27, "")}
for _c in "abcdefghijklmnopqrstuvwxyz":
    KEYS[_c] = (_c, "Key" + _c.upper(), ord(_c.upper()), _c)
KEYS[";"] = (";", "Semicolon", 186, ";")
# The same physical keys on a Russian layout: another character, the same code.
for _ru, _us in zip("фываолдж", "asdfjkl;"):
    KEYS[_ru] = (_ru, KEYS[_us][1], KEYS[_us][2], _ru)


def key(driver, name, modifiers=0):
    """Presses and releases one key (modifiers: 2 Ctrl, 8 Shift)."""
    k, code, vk, text = KEYS[name]
    down = {"type": "keyDown" if text and not modifiers & 2 else "rawKeyDown", "key": k,
            "code": code, "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk,
            "modifiers": modifiers}
    if text and not modifiers & 2:
        down["text"] = text
    driver.execute_cdp_cmd("Input.dispatchKeyEvent", down)
    driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
        "type": "keyUp", "key": k, "code": code, "windowsVirtualKeyCode": vk,
        "nativeVirtualKeyCode": vk, "modifiers": modifiers})


def click(driver, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


class Picture:
    """An RGB screenshot of part of the page."""

    def __init__(self, width, height, rgb, left=0, top=0):
        self.width, self.height, self.rgb, self.left, self.top = width, height, rgb, left, top

    def at(self, x, y):
        i = ((y - self.top) * self.width + (x - self.left)) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]


def read_png(data):
    """Width, height and RGB bytes of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "PNG of depth %d, colour %d" % (depth, colour)
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * bpp
    out = bytearray()
    prev = bytearray(stride)
    p = 0
    for _ in range(height):
        kind = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if bpp == 3:
            out += line
        else:
            for x in range(width):
                out += line[x * 4:x * 4 + 3]
    return width, height, bytes(out)


def shot(driver, left=0, top=0, width=None, height=None, save=None):
    """The page's pixels, all or a rectangle of them (in CSS pixels at ratio 1)."""
    params = {"format": "png"}
    if width is not None:
        params["clip"] = {"x": left, "y": top, "width": width, "height": height, "scale": 1}
    else:
        left = top = 0
    data = base64.b64decode(driver.execute_cdp_cmd("Page.captureScreenshot", params)["data"])
    if save:
        with open(save, "wb") as f:
            f.write(data)
    w, h, rgb = read_png(data)
    return Picture(w, h, rgb, left, top)


def poll(what, condition, timeout=WAIT, step=0.05):
    """condition()'s first true value, asked every step seconds."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(step)
