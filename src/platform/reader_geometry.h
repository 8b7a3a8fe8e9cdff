// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class QWidget;

namespace platform {

// A control's place as a screen reader takes it on X11: in the screen's own
// pixels. Qt 6.4's accessibility bridge hands on Qt's logical pixels, so at
// QT_SCALE_FACTOR 2 a magnifier or mouse review pointed at half the place;
// each of our controls' interfaces gives its place through this instead.
// Elsewhere, and at a ratio of 1, the place is as Qt has it. The corner is
// the logical one scaled, so it may lie a pixel off the window system's.
QRect inScreenPixels(const QWidget* widget, const QRect& logical);

} // namespace platform
