#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Copies a Liberation Sans face under the family name Arial, whose metrics it
shares, for a Wine prefix that has no Arial: arial_font.py SOURCE.ttf DEST.ttf"""
import sys

from fontTools.ttLib import TTFont


def main(source, dest):
    font = TTFont(source)
    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    full = "Arial" if style == "Regular" else f"Arial {style}"
    postscript = "ArialMT" if style == "Regular" else "Arial-" + style.replace(" ", "") + "MT"
    for record in names.names:
        if record.nameID in (1, 16):
            record.string = "Arial"
        elif record.nameID == 4:
            record.string = full
        elif record.nameID == 6:
            record.string = postscript
    font.save(dest)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
