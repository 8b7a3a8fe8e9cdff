// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// What a widget's painting left on the device, kept with the pixels it was
// painted over. A window that grows or shrinks repaints every widget, mostly
// onto the very pixels it had under it before, and painting the same over the
// same pixels gives the same pixels: those are copied instead of painted again.
// Only where the widget covers whole device pixels of an image.
// Whether an event may change how a widget draws though nothing in its key
// does: a font, style or palette set on it or taken from its window. A widget
// counts these and keys its pixels with the count.
inline bool changesLooks(const QEvent& event)
{
    return event.type() == QEvent::FontChange || event.type() == QEvent::StyleChange ||
           event.type() == QEvent::PaletteChange;
}

class KeptPixels {
public:
    // Paints the widget with paint() through a kept copy, or copies what was
    // kept when the key (all that the painting depends on), the place on the
    // device and the pixels under it are what they were. False, having painted
    // nothing, where no copy can be kept: the caller paints as it would.
    bool paint(QPainter& painter, const QWidget& widget, const QByteArray& key,
               const std::function<void(QPainter&)>& paint);
    // The same for a widget that paints with a painter of its own (a toolkit
    // control): copies what was kept, or runs paintEvent() onto the device and
    // keeps what it left there, when the exposed region held the whole widget.
    void paintThrough(QWidget& widget, const QRegion& exposed, const QByteArray& key,
                      const std::function<void()>& paintEvent);

private:
    struct Target {
        const QImage* device;
        QRect place;           // the widget on the device
        QTransform transform;  // the painter's, to the device
        QTransform local;      // the same, to the widget's place
    };
    static std::optional<Target> targetOf(QPainter& painter, const QWidget& widget);
    bool isKept(const QPainter& painter, const Target& target, const QByteArray& key) const;
    void keep(const QPainter& painter, const Target& target, const QByteArray& key);
    void copyKept(QPainter& painter) const;

    QByteArray m_key;
    QTransform m_transform;
    QPainter::RenderHints m_hints;
    QImage m_backdrop;
    QImage m_drawn;
};

} // namespace platform
