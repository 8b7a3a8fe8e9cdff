// SPDX-License-Identifier: MIT
#include "platform/picture.h"

#include "platform/device_pixels.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

#include <map>

namespace platform {

// One block is shared by every copy of a picture, and its address is the picture's identity. The
// factories fill it once; after that only the rendered cache changes. Whether painter is set
// decides which way pixmap() renders.
struct Picture::Data {
    QSize size;
    QImage art;      // set for pixel art
    Painter painter; // set for drawn pictures
    Prerendered prerendered;
    // Keyed by the exact ratio and never emptied, so each ratio shown costs one pixmap for as long
    // as any copy lives. Mutable because pixmap() is const and fills it on first use.
    mutable std::map<qreal, QPixmap> rendered;
};

Picture Picture::fromImage(const QImage& image)
{
    Picture p;
    p.m_data = std::make_shared<Data>();
    p.m_data->size = image.size();
    p.m_data->art = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return p;
}

Picture Picture::drawn(QSize size, Painter painter, Prerendered prerendered)
{
    Picture p;
    p.m_data = std::make_shared<Data>();
    p.m_data->size = size;
    p.m_data->painter = std::move(painter);
    p.m_data->prerendered = std::move(prerendered);
    return p;
}

namespace {

// Rounds up so a fractional last pixel is still covered: 33 by 20 logical pixels at 1.25 give
// 41.25 by 25, hence 42 by 25.
QSize deviceSize(QSize logical, qreal devicePixelRatio)
{
    return QSize(qCeil(logical.width() * devicePixelRatio),
                 qCeil(logical.height() * devicePixelRatio));
}

} // namespace

QImage Picture::render(qreal devicePixelRatio) const
{
    if (!m_data || !m_data->painter) return QImage();
    QImage image(deviceSize(m_data->size, devicePixelRatio), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Must come before the painter opens on the image, which takes its logical-to-device scale
    // from this ratio.
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    m_data->painter(painter);
    painter.end();
    return image;
}

QSize Picture::size() const { return m_data ? m_data->size : QSize(); }

QPixmap Picture::pixmap(qreal devicePixelRatio) const
{
    if (!m_data) return QPixmap();
    auto found = m_data->rendered.find(devicePixelRatio);
    if (found != m_data->rendered.end()) return found->second;

    const QSize device = deviceSize(m_data->size, devicePixelRatio);
    QPixmap pixmap;
    if (m_data->painter) {
        QImage image;
        if (m_data->prerendered) image = m_data->prerendered(devicePixelRatio);
        // A null image has size 0 by 0, so this one test catches both a missing rendering and one
        // of the wrong size.
        if (image.size() != device) image = render(devicePixelRatio);
        // A prerendered image may carry another ratio of its own.
        image.setDevicePixelRatio(devicePixelRatio);
        pixmap = QPixmap::fromImage(std::move(image));
    } else {
        // Nearest neighbour keeps every art pixel a sharp block at any ratio.
        QImage scaled = m_data->art.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        scaled.setDevicePixelRatio(devicePixelRatio);
        pixmap = QPixmap::fromImage(scaled);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    m_data->rendered.emplace(devicePixelRatio, pixmap);
    return pixmap;
}

void Picture::paint(QPainter& painter, int x, int y) const
{
    if (!m_data) return;
    const DevicePixels grid(painter);
    // Only the first paint at a ratio renders; later ones reuse the cached pixmap.
    const QPixmap rendered = pixmap(grid.ratio());
    // Pixel for pixel from a whole device pixel: a place that falls between device
    // pixels (at 1.5, every odd logical pixel) would otherwise resample the picture.
    painter.drawPixmap(QRectF(grid.point(QPointF(x, y)), rendered.size()), rendered,
                       QRectF(rendered.rect()));
}

} // namespace platform
