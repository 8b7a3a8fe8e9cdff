// SPDX-License-Identifier: MIT
// quillorn-icon-render: draws the SVG icon into square PNG files at build time,
// so the bitmaps for the desktop's icon theme are never committed:
//   quillorn-icon-render ICON.svg SIZE OUT.png [SIZE OUT.png ...]
// SIZE,SIZE,... OUT.ico writes one Windows icon holding every size.
#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// Returns 1 in every case, so that main can report and leave in one statement; a wrong command
// line gives 2 instead.
int failure(const char* what, const char* detail)
{
    std::fprintf(stderr, "quillorn-icon-render: %s: %s\n", what, detail);
    return 1;
}

QImage render(QSvgRenderer& svg, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is fitted to the whole square, so an icon that is not square is stretched.
    svg.render(&painter, QRectF(0, 0, side, side));
    return image;
}

bool parseSize(const QByteArray& text, int* side)
{
    bool ok = false;
    // The size is handed back even when the text is refused (0 if it is not a number), so callers
    // must go by the result.
    const int size = text.toInt(&ok);
    *side = size;
    return ok && size >= 1 && size <= 4096;
}

// An icon file of PNG-compressed images, which Windows reads from Vista on.
// Only sizes up to 256 fit the directory's one-byte width (0 means 256).
bool writeIco(QSvgRenderer& svg, const QList<int>& sides, const QString& path)
{
    // All images are encoded before the file is opened: the directory needs their lengths, and a
    // failed encoding leaves an existing file untouched.
    QList<QByteArray> images;
    for (const int side : sides) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!render(svg, side).save(&buffer, "PNG")) return false;
        images.append(png);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(sides.size());
    // The header takes 6 bytes and each directory entry 16, so with three sizes the first image
    // starts at 54.
    quint32 offset = 6 + 16 * quint32(sides.size());
    for (qsizetype i = 0; i < sides.size(); ++i) {
        const auto edge = quint8(sides[i] == 256 ? 0 : sides[i]);
        // The fields must add up to the 16 bytes counted above: four of one byte, two of two and
        // two of four.
        out << edge << edge << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(images[i].size()) << offset;
        offset += quint32(images[i].size());
    }
    // Same order as the directory entries. writeRawData adds no length prefix, which << would put
    // before a QByteArray, shifting the offsets.
    for (const QByteArray& png : images)
        out.writeRawData(png.constData(), int(png.size()));
    // flush pushes out the buffered bytes, so a full disk can still turn the result into a
    // failure.
    return out.status() == QDataStream::Ok && file.flush();
}

} // namespace

int main(int argc, char** argv)
{
    // Program name, icon and pairs make argc even, and a single pair gives the least, 4.
    if (argc < 4 || argc % 2 != 0) {
        std::fputs("usage: quillorn-icon-render ICON.svg SIZE OUT.png [SIZE OUT.png ...]\n"
                   "       (SIZE,SIZE,... OUT.ico for a Windows icon of those sizes)\n",
                   stderr);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) return failure("cannot read the icon", argv[1]);

    for (int i = 2; i < argc; i += 2) {
        const QString out = QString::fromLocal8Bit(argv[i + 1]);
        if (out.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive)) {
            QList<int> sides;
            // An empty item, as in 16,,32, does not parse and ends the run.
            for (const QByteArray& text : QByteArray(argv[i]).split(',')) {
                int side = 0;
                if (!parseSize(text, &side) || side > 256)
                    return failure("not an icon size in pixels", argv[i]);
                sides.append(side);
            }
            if (!writeIco(svg, sides, out)) return failure("cannot write", argv[i + 1]);
            continue;
        }
        int side = 0;
        if (!parseSize(argv[i], &side)) return failure("not a size in pixels", argv[i]);
        if (!render(svg, side).save(out, "PNG")) return failure("cannot write", argv[i + 1]);
    }
    return 0;
}
