// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// Whether some of a control lies inside its window's client area. A control
// out of view (below a collapsed window's edge, or kept out of view for good)
// is neither visible nor showing to a screen reader, whatever Qt has it.
bool inView(const QWidget* control);

// Tells a screen reader that the control now shows, or no longer does, when
// that has changed since it was last told: after the control moved, its window
// grew or shrank, or a label's text came or went.
void viewMayHaveChanged(QWidget* control);
// The same for every control on a client area.
void viewsMayHaveChanged(QWidget* client);

} // namespace platform
