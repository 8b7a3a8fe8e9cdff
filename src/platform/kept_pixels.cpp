// SPDX-License-Identifier: MIT
#include "platform/kept_pixels.h"

#include <QPaintEngine>
#include <QWidget>

#include <cstring>

namespace platform {

namespace {

bool backdropIs(const QImage& device, const QRect& place, const QImage& backdrop)
{
    const std::size_t bytes = std::size_t(place.width()) * 4;
    for (int y = 0; y < place.height(); ++y)
        if (std::memcmp(device.constScanLine(place.y() + y) + std::size_t(place.x()) * 4,
                        backdrop.constScanLine(y), bytes) != 0)
            return false;
    return true;
}

} // namespace

bool KeptPixels::paint(QPainter& painter, const QWidget& widget, const QByteArray& key,
                       const std::function<void(QPainter&)>& paint)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
    const QTransform transform = painter.deviceTransform();
    if (!target || target->devType() != QInternal::Image ||
        transform.type() > QTransform::TxScale || transform.m11() != transform.m22() ||
        painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const auto& device = *static_cast<const QImage*>(target);
    const QRectF mapped = transform.mapRect(QRectF(widget.rect()));
    const QRect place = mapped.toRect();
    if (QRectF(place) != mapped || place.isEmpty() || !device.rect().contains(place) ||
        (device.format() != QImage::Format_RGB32 &&
         device.format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    const QTransform local = transform * QTransform::fromTranslate(-place.x(), -place.y());
    const bool same = m_key == key && m_transform == local && m_hints == painter.renderHints() &&
                      m_backdrop.size() == place.size() &&
                      m_backdrop.format() == device.format() &&
                      backdropIs(device, place, m_backdrop);
    if (!same) {
        m_backdrop = device.copy(place);
        m_drawn = m_backdrop.copy();
        // At the device's own ratio, which glyphs and pictures are made for.
        const qreal ratio = device.devicePixelRatio();
        m_drawn.setDevicePixelRatio(ratio);
        QPainter p(&m_drawn);
        p.setRenderHints(painter.renderHints());
        p.setFont(painter.font());
        p.setTransform(local * QTransform::fromScale(1 / ratio, 1 / ratio));
        paint(p);
        p.end();
        m_drawn.setDevicePixelRatio(transform.m11());
        m_key = key;
        m_transform = local;
        m_hints = painter.renderHints();
    }
    // The backdrop with the painting on it, one to one: a plain copy within the
    // paint's clip, exact even where the backdrop is translucent.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), m_drawn);
    painter.restore();
    return true;
}

} // namespace platform
