// SPDX-License-Identifier: MIT
#include "platform/reader_geometry.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

// Scales a widget's logical rectangle by its window's pixel ratio on xcb only.
QRect inScreenPixels(const QWidget* widget, const QRect& logical)
{
    if (logical.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return logical;
    const QWindow* window = widget->window()->windowHandle();
    const qreal ratio = window ? window->devicePixelRatio() : 1.0;
    if (ratio == 1.0) return logical;
    // Rounds outward: x 1, width 3 at ratio 1.5 spans 1.5 to 6, giving x 1, width 5.
    return QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio)
        .toAlignedRect();
}

} // namespace platform
