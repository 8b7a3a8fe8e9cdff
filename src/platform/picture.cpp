#include "platform/picture.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

#include <map>

namespace platform {

struct Picture::Data {
    QSize size;
    QImage art;      // set for pixel art
    Painter painter; // set for drawn pictures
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

Picture Picture::drawn(QSize size, Painter painter)
{
    Picture p;
    p.m_data = std::make_shared<Data>();
    p.m_data->size = size;
    p.m_data->painter = std::move(painter);
    return p;
}

QSize Picture::size() const { return m_data ? m_data->size : QSize(); }

QPixmap Picture::pixmap(qreal devicePixelRatio) const
{
    if (!m_data)
        return QPixmap();
    auto found = m_data->rendered.find(devicePixelRatio);
    if (found != m_data->rendered.end())
        return found->second;

    const QSize device(qCeil(m_data->size.width() * devicePixelRatio),
                       qCeil(m_data->size.height() * devicePixelRatio));
    QPixmap pixmap;
    if (m_data->painter) {
        QImage image(device, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(devicePixelRatio);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        m_data->painter(painter);
        painter.end();
        pixmap = QPixmap::fromImage(image);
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
    if (!m_data)
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(x, y, pixmap(dpr));
}

} // namespace platform
