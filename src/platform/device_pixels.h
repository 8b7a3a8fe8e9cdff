// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QTransform>

class QPainter;
class QPointF;
class QRectF;

namespace platform {

// Paints on whole device pixels. While it lives the painter's units are device
// pixels, and logical places are mapped through the painter and rounded: a line
// or an edge then covers whole pixels at any device pixel ratio, where at 1.5 a
// logical pixel would smear over two device pixels and blur.
class DevicePixels {
  public:
    explicit DevicePixels(QPainter& painter);
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;
    ~DevicePixels();

    qreal ratio() const { return m_ratio; }
    // One logical pixel as a whole number of device pixels, never less than one.
    int line() const;
    QPoint point(QPointF logical) const;
    // Each edge rounded to the nearest device pixel, as Qt clips a widget: a
    // rectangle of a widget's own size covers every pixel the widget owns.
    QRect rect(const QRectF& logical) const;

  private:
    QPainter& m_painter;
    QTransform m_toDevice;
    qreal m_ratio;
};

} // namespace platform
