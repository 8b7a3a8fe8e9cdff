// SPDX-License-Identifier: MIT
#pragma once

// A page in a browser draws every window into one canvas, which a screen
// reader cannot read. From this call on, the windows' controls as Qt's
// accessibility interfaces describe them (what a reader hears on a desktop)
// are mirrored into elements inside the canvas: buttons, the bits as toggle
// buttons with their pressed state, labels as text in a polite live region,
// the text boxes and pictures as text. The canvas keeps the keyboard, naming
// the focused control as its active descendant, and the page's title follows
// the active window's caption. Pressing a mirrored button presses the
// control. Nothing on a desktop.
namespace platform::page {

void mirrorForReaders();

} // namespace platform::page
