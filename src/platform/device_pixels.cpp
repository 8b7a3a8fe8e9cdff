// SPDX-License-Identifier: MIT
#include "platform/device_pixels.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace platform {

// Switches the painter to device units and keeps the earlier transform for mapping logical places;
// the destructor's restore() must meet this save(), so nested objects end in reverse order.
DevicePixels::DevicePixels(QPainter& painter)
    : m_painter(painter), m_toDevice(painter.deviceTransform()),
      m_ratio(painter.device() ? painter.device()->devicePixelRatioF() : 1.0)
{
    m_painter.save();
    // The world transform that undoes everything between it and the device.
    m_painter.setWorldTransform(m_toDevice.inverted() * m_painter.worldTransform());
}

DevicePixels::~DevicePixels() { m_painter.restore(); }

int DevicePixels::line() const { return std::max(1, qRound(m_ratio)); }

QPoint DevicePixels::point(QPointF logical) const { return m_toDevice.map(logical).toPoint(); }

QRect DevicePixels::rect(const QRectF& logical) const
{
    const QPoint topLeft = point(logical.topLeft());
    const QPoint end = point(logical.bottomRight());
    // QRect takes an inclusive corner: edges at 0 and 15 give pixels 0 to 14.
    return QRect(topLeft, end - QPoint(1, 1));
}

} // namespace platform
