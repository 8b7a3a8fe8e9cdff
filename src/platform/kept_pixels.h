// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <functional>

class QWidget;

namespace platform {

// What a widget's painting left on the device, kept with the pixels it was
// painted over. A window that grows or shrinks repaints every widget, mostly
// onto the very pixels it had under it before, and painting the same over the
// same pixels gives the same pixels: those are copied instead of painted again.
// Only where the widget covers whole device pixels of an image.
class KeptPixels {
public:
    // Paints the widget with paint() through a kept copy, or copies what was
    // kept when the key (all that the painting depends on), the place on the
    // device and the pixels under it are what they were. False, having painted
    // nothing, where no copy can be kept: the caller paints as it would.
    bool paint(QPainter& painter, const QWidget& widget, const QByteArray& key,
               const std::function<void(QPainter&)>& paint);

private:
    QByteArray m_key;
    QTransform m_transform;
    QPainter::RenderHints m_hints;
    QImage m_backdrop;
    QImage m_drawn;
};

} // namespace platform
