// SPDX-License-Identifier: MIT
#include "platform/kept_pixels.h"

#include <QPaintEngine>
#include <QWidget>

#include <cstring>

namespace platform {

namespace {

// Rows are compared one at a time because the two images may have different strides. The place
// must lie inside the device, and both images must share one size and a format of four bytes per
// pixel.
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

// Gives nothing unless the widget covers whole device pixels. At a scale of 1.5 with no offset, a
// widget 10 units wide maps to 15 pixels and is accepted, while one 11 wide maps to 16.5 and is
// refused.
std::optional<KeptPixels::Target> KeptPixels::targetOf(QPainter& painter, const QWidget& widget)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform transform = painter.deviceTransform();
    // Both axes need one scale, since the kept image carries a single pixel ratio.
    if (!device || device->devType() != QInternal::Image ||
        transform.type() > QTransform::TxScale || transform.m11() != transform.m22() ||
        painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const auto* image = static_cast<const QImage*>(device);
    const QRectF mapped = transform.mapRect(QRectF(widget.rect()));
    const QRect place = mapped.toRect();
    if (QRectF(place) != mapped || place.isEmpty() || !image->rect().contains(place) ||
        (image->format() != QImage::Format_RGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied))
        return std::nullopt;
    // Taking the place out of the transform lets a widget that has moved still match, if the
    // pixels under it are the same.
    return Target{image, place, transform,
                  transform * QTransform::fromTranslate(-place.x(), -place.y())};
}

// Size and format are tested before the pixels, so backdropIs never reads past either image.
// Before anything is kept the backdrop is 0 by 0, which matches no target.
bool KeptPixels::isKept(const QPainter& painter, const Target& target, const QByteArray& key) const
{
    return m_key == key && m_transform == target.local && m_hints == painter.renderHints() &&
           m_backdrop.size() == target.place.size() &&
           m_backdrop.format() == target.device->format() &&
           backdropIs(*target.device, target.place, m_backdrop);
}

void KeptPixels::keep(const QPainter& painter, const Target& target, const QByteArray& key)
{
    m_key = key;
    m_transform = target.local;
    m_hints = painter.renderHints();
}

void KeptPixels::copyKept(QPainter& painter) const
{
    // The backdrop with the painting on it, one to one: a plain copy within the
    // paint's clip, exact even where the backdrop is translucent.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The image's pixel ratio equals the painter's scale, so the two cancel: 15 pixels at ratio
    // 1.5 span 10 units, which cover 15 device pixels.
    painter.drawImage(QPointF(0, 0), m_drawn);
    painter.restore();
}

bool KeptPixels::paint(QPainter& painter, const QWidget& widget, const QByteArray& key,
                       const std::function<void(QPainter&)>& paint)
{
    const std::optional<Target> target = targetOf(painter, widget);
    if (!target)
        return false;
    if (!isKept(painter, *target, key)) {
        m_backdrop = target->device->copy(target->place);
        m_drawn = m_backdrop.copy();
        // At the device's own ratio, which glyphs and pictures are made for.
        const qreal ratio = target->device->devicePixelRatio();
        m_drawn.setDevicePixelRatio(ratio);
        QPainter p(&m_drawn);
        p.setRenderHints(painter.renderHints());
        p.setFont(painter.font());
        // A painter on an image scales by its ratio on its own, and the local transform already
        // includes that scale. With both at 2, dividing here leaves 1, and the painter brings it
        // back to 2.
        p.setTransform(target->local * QTransform::fromScale(1 / ratio, 1 / ratio));
        paint(p);
        p.end();
        m_drawn.setDevicePixelRatio(target->transform.m11());
        keep(painter, *target, key);
    }
    copyKept(painter);
    return true;
}

void KeptPixels::paintThrough(QWidget& widget, const QRegion& exposed, const QByteArray& key,
                              const std::function<void()>& paintEvent)
{
    std::optional<Target> target;
    {
        // This painter must end before paintEvent() runs, as a widget takes one active painter at
        // a time.
        QPainter painter(&widget);
        target = targetOf(painter, widget);
        if (target && isKept(painter, *target, key)) {
            copyKept(painter);
            return;
        }
        // Only a paint of the whole widget leaves all of it on the device.
        if (target && exposed.contains(widget.rect()))
            m_backdrop = target->device->copy(target->place);
        else
            target.reset();
    }
    paintEvent();
    // After a partial paint the earlier copy is untouched and can still be used.
    if (!target)
        return;
    QPainter painter(&widget);
    const std::optional<Target> after = targetOf(painter, widget);
    if (!after || after->device != target->device || after->place != target->place) {
        // The backdrop is already new while the drawn image is old, so the key that would pair
        // them is dropped.
        m_key.clear();
        return;
    }
    m_drawn = after->device->copy(after->place);
    m_drawn.setDevicePixelRatio(after->transform.m11());
    keep(painter, *after, key);
}

} // namespace platform
