// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// X11 window managers' hints Qt leaves out; elsewhere these do nothing.

// Tells an X11 window manager which of the window's title-bar boxes do
// something: Qt's own Motif hints always allow resizing, and openbox draws a
// maximize box on every window that may be resized, even one of fixed size,
// where it does nothing.
void offerOnlyBoxes(QWidget* window);

// Marks a normal window as belonging to owner (WM_TRANSIENT_FOR), which Qt
// does only for dialogs and tool windows: the window manager raises it with
// its owner, and taskbars and Alt-Tab still list it as a window of its own.
void belongTo(QWidget* window, QWidget* owner);

} // namespace platform
