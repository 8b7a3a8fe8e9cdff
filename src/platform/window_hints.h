// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// X11 window managers' hints Qt leaves out; elsewhere these do nothing.

// Tells an X11 window manager which of the window's title-bar boxes do
// something: Qt's own Motif hints always allow resizing. openbox takes
// maximize out of what it allows, but its box keeps its place, drawn as
// disabled, on every window with a minimize box: its title bar lays the boxes
// out from the edge inwards and leaves no gap.
void offerOnlyBoxes(QWidget* window);

// Marks a normal window as belonging to owner (WM_TRANSIENT_FOR), which Qt
// does only for dialogs and tool windows: the window manager raises it with
// its owner, and taskbars and Alt-Tab still list it as a window of its own.
void belongTo(QWidget* window, QWidget* owner);

} // namespace platform
