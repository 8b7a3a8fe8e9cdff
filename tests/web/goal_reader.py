# SPDX-License-Identifier: MIT
"""Reads the goal, white digits in the main window, from the canvas's pixels:
each digit is told by its likeness to the digits the browser itself draws in
the same face and size (Liberation Sans Bold, 14.25 points: 19 pixels)."""
import base64

import browser

GRID_W, GRID_H = 6, 9
# A digit's advance in that face and size, in pixels.
ADVANCE = 10.6


def _ink(rgb):
    # White on the window's dark texture; the edges are half-tones.
    return max(0.0, min(1.0, (min(rgb) - 60) / 160.0))


def _features(ink, width, height):
    """A digit's ink on a small grid over its bounding box, and its shape."""
    xs = [x for x in range(width) if any(ink[y][x] > 0.5 for y in range(height))]
    ys = [y for y in range(height) if any(ink[y][x] > 0.5 for x in range(width))]
    if not xs or not ys:
        return None
    x0, x1, y0, y1 = xs[0], xs[-1] + 1, ys[0], ys[-1] + 1
    grid = []
    for gy in range(GRID_H):
        for gx in range(GRID_W):
            ya, yb = y0 + (y1 - y0) * gy // GRID_H, max(y0 + (y1 - y0) * (gy + 1) // GRID_H, y0 + (y1 - y0) * gy // GRID_H + 1)
            xa, xb = x0 + (x1 - x0) * gx // GRID_W, max(x0 + (x1 - x0) * (gx + 1) // GRID_W, x0 + (x1 - x0) * gx // GRID_W + 1)
            cells = [ink[y][x] for y in range(ya, yb) for x in range(xa, xb)]
            grid.append(sum(cells) / len(cells))
    return grid, (x1 - x0) / float(y1 - y0)


def _distance(a, b):
    (ga, ra), (gb, rb) = a, b
    return sum(abs(p - q) for p, q in zip(ga, gb)) + 8 * abs(ra - rb)


def templates(driver):
    """The digits 0-9 as the browser draws them in the goal's face."""
    script = """(() => {
        const c = document.createElement('canvas'); c.width = 40; c.height = 40;
        const g = c.getContext('2d');
        const out = [];
        for (let d = 0; d < 10; ++d) {
            g.fillStyle = 'black'; g.fillRect(0, 0, 40, 40);
            g.fillStyle = 'white'; g.font = 'bold 19px "Liberation Sans"';
            g.fillText(String(d), 10, 28);
            out.push(Array.from(g.getImageData(0, 0, 40, 40).data));
        }
        return out;
    })()"""
    made = []
    for data in browser.evaluate(driver, script):
        ink = [[_ink(data[(y * 40 + x) * 4:(y * 40 + x) * 4 + 3]) for x in range(40)]
               for y in range(40)]
        made.append(_features(ink, 40, 40))
    return made


def read(picture, digits):
    """The number drawn in the picture, or None when it holds no digit."""
    w, h = picture.width, picture.height
    ink = [[_ink(picture.at(picture.left + x, picture.top + y)) for x in range(w)]
           for y in range(h)]
    columns = [any(ink[y][x] > 0.5 for y in range(h)) for x in range(w)]
    blobs, start = [], None
    for x, on in enumerate(columns + [False]):
        if on and start is None:
            start = x
        elif not on and start is not None:
            blobs.append((start, x))
            start = None
    # Neighbours whose ink touches (the bar of a 4 reaches the next digit) make
    # one run of columns: split a run as wide as several digits evenly.
    pieces = []
    for a, b in blobs:
        n = max(1, int(round((b - a + 1) / ADVANCE)))
        pieces += [(a + (b - a) * i // n, a + (b - a) * (i + 1) // n) for i in range(n)]
    text = ""
    for a, b in pieces:
        part = [row[a:b] for row in ink]
        features = _features(part, b - a, h)
        if features is None:
            continue
        text += str(min(range(10), key=lambda d: _distance(features, digits[d])))
    return int(text) if text else None
