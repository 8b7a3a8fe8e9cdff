# SPDX-License-Identifier: MIT
"""Prints what a screen reader finds of one running program, read over the
accessibility bus: one line per object, tab-separated, in the tree's order:

    window  role  name  description  text  showing  checkable  checked  size  visible  focused  corner

where window is the caption of the top-level window the object is in, text is
the object's text (text boxes and charts only; line breaks as \\n), showing
is 1 when the object is on screen, checkable and checked are 1 for an object
that stands for something on or off, and for one that is on, size is the
object's WIDTHxHEIGHT on screen, and visible is 1 when the object says it
would be seen (a reader passes over objects that are neither), and focused
is 1 for the object that has the focus, and corner is the object's X,Y on
screen. Exits 3 when the program is not on the bus
(yet).

    a11y_tree.py PID
"""

import sys

import pyatspi


def flat(value):
    return (value or "").replace("\\", "\\\\").replace("\t", " ").replace("\n", "\\n")


def text_of(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return ""
    return text.getText(0, -1)


def size_of(accessible):
    try:
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return ""
    return "%dx%d" % (extents.width, extents.height)


def corner_of(accessible):
    try:
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return ""
    return "%d,%d" % (extents.x, extents.y)


def walk(accessible, window, lines):
    role = accessible.getRoleName()
    states = accessible.getState()
    showing = states.contains(pyatspi.STATE_SHOWING)
    lines.append(
        "\t".join(
            (
                flat(window),
                role,
                flat(accessible.name),
                flat(accessible.description),
                flat(text_of(accessible)) if role in ("text", "chart") else "",
                "1" if showing else "0",
                "1" if states.contains(pyatspi.STATE_CHECKABLE) else "0",
                "1" if states.contains(pyatspi.STATE_CHECKED) else "0",
                size_of(accessible),
                "1" if states.contains(pyatspi.STATE_VISIBLE) else "0",
                "1" if states.contains(pyatspi.STATE_FOCUSED) else "0",
                corner_of(accessible),
            )
        )
    )
    for child in accessible:
        if child is not None:
            walk(child, window, lines)


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        try:
            if app.get_process_id() != pid:
                continue
        except Exception:  # an application that left the bus meanwhile
            continue
        lines = []
        for window in app:  # the top-level windows
            if window is not None:
                walk(window, window.name, lines)
        print("\n".join(lines))
        return 0
    return 3


if __name__ == "__main__":
    sys.exit(main())
