# SPDX-License-Identifier: MIT
"""Prints every checked-state change a screen reader is told of on the
accessibility bus, one line per event, tab-separated, as it comes:

    name  checked

where name is the object's name when the event is read and checked is 1 when
it became checked, 0 when it stopped being so. Prints "ready" once listening;
runs until it is ended.

    a11y_events.py
"""

import pyatspi


def on_event(event):
    try:
        name = event.source.name or ""
    except Exception:  # the object left the bus meanwhile
        name = ""
    print("%s\t%d" % (name.replace("\t", " "), event.detail1), flush=True)


def main():
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:checked")
    print("ready", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
