// SPDX-License-Identifier: MIT
#include "ui/prerendered.h"

#include <QResource>
#include <QSaveFile>

#include <cstring>

namespace ui::prerendered {

namespace {

// Read back as a native integer: a file written on a machine of the other byte
// order fails the check and the picture is drawn instead.
constexpr quint32 kMagic = 0x51505231; // "QPR1"

struct Header {
    quint32 magic;
    quint32 width;
    quint32 height;
};

} // namespace

QString fileName(const QString& picture, qreal devicePixelRatio)
{
    return picture + QLatin1Char('@') + QString::number(devicePixelRatio) +
           QStringLiteral("x.argb");
}

QImage load(const QString& picture, qreal devicePixelRatio)
{
    const QResource resource(QStringLiteral(":/prerendered/") +
                             fileName(picture, devicePixelRatio));
    if (!resource.isValid()) return QImage();
    const QByteArray bytes = resource.uncompressedData();
    Header header{};
    if (bytes.size() < qsizetype(sizeof header)) return QImage();
    std::memcpy(&header, bytes.constData(), sizeof header);
    const qsizetype pixels = qsizetype(header.width) * qsizetype(header.height);
    if (header.magic != kMagic || header.width > 8192 || header.height > 8192 ||
        bytes.size() != qsizetype(sizeof header) + 4 * pixels)
        return QImage();
    const char* from = bytes.constData() + sizeof header;
    // A resource stored uncompressed lies in the program's read-only pages for
    // as long as it runs: painted from there, it costs no memory of its own. (A
    // read-only image copies itself to take another ratio, so only at ratio 1.)
    if (resource.compressionAlgorithm() == QResource::NoCompression &&
        reinterpret_cast<quintptr>(from) % alignof(quint32) == 0 && devicePixelRatio == 1.0)
        return QImage(reinterpret_cast<const uchar*>(from), int(header.width), int(header.height),
                      4 * int(header.width), QImage::Format_ARGB32_Premultiplied);
    QImage image(int(header.width), int(header.height), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), from + qsizetype(y) * 4 * image.width(),
                    std::size_t(4) * std::size_t(image.width()));
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

bool save(const QImage& image, const QString& path)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Whole or not at all, so an interrupted build never ships half a picture.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const Header header{kMagic, quint32(pixels.width()), quint32(pixels.height())};
    bool ok = file.write(reinterpret_cast<const char*>(&header), sizeof header) == sizeof header;
    for (int y = 0; ok && y < pixels.height(); ++y) {
        const qint64 row = 4 * qint64(pixels.width());
        ok = file.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), row) == row;
    }
    return ok && file.commit();
}

} // namespace ui::prerendered
