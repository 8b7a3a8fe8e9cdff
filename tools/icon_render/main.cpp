// SPDX-License-Identifier: MIT
// quillorn-icon-render: draws the SVG icon into square PNG files at build time,
// so the bitmaps for the desktop's icon theme are never committed:
//   quillorn-icon-render ICON.svg SIZE OUT.png [SIZE OUT.png ...]
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

namespace {

int failure(const char* what, const char* detail)
{
    std::fprintf(stderr, "quillorn-icon-render: %s: %s\n", what, detail);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fputs("usage: quillorn-icon-render ICON.svg SIZE OUT.png [SIZE OUT.png ...]\n",
                   stderr);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) return failure("cannot read the icon", argv[1]);

    for (int i = 2; i < argc; i += 2) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 1 || size > 4096)
            return failure("not a size in pixels", argv[i]);
        const int side = static_cast<int>(size);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            svg.render(&painter, QRectF(0, 0, side, side));
        }
        if (!image.save(QString::fromLocal8Bit(argv[i + 1]), "PNG"))
            return failure("cannot write", argv[i + 1]);
    }
    return 0;
}
