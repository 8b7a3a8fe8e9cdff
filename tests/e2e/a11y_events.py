# SPDX-License-Identifier: MIT
"""Prints every checked-state and showing-state change a screen reader is told
of on the accessibility bus, one line per event, tab-separated, as it comes:

    name  checked
    name  showing  shown

where name is the object's name when the event is read, checked is 1 when it
became checked, 0 when it stopped being so, and shown is 1 when the object
came into view, 0 when it left it. Prints "ready" once listening; runs until
it is ended.

    a11y_events.py
"""

import pyatspi


def on_event(event):
    try:
        # Asked afresh: the bus keeps the names of the objects its events came
        # from, and the showing events would leave an older name in its place.
        event.source.clear_cache()
        name = event.source.name or ""
    except Exception:  # the object left the bus meanwhile
        name = ""
    name = name.replace("\t", " ")
    if event.type.endswith("showing"):
        print("%s\tshowing\t%d" % (name, event.detail1), flush=True)
    else:
        print("%s\t%d" % (name, event.detail1), flush=True)


def main():
    pyatspi.Registry.registerEventListener(
        on_event, "object:state-changed:checked", "object:state-changed:showing"
    )
    print("ready", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
