// SPDX-License-Identifier: MIT
// Renders every picture of the game at device pixel ratios 1 and 2, enlarged
// and on the swirl background, so the art can be judged pixel by pixel.
#include "ui/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <functional>

namespace {

using platform::Picture;
namespace pics = ui::pictures;

// A scene of `logical` size drawn at `ratio`, then blown up by `zoom` with hard pixels.
QImage render(QSize logical, qreal ratio, int zoom, const std::function<void(QPainter&)>& draw)
{
    // The buffer holds device pixels, and setting the ratio before the painter opens lets draw
    // keep using logical coordinates. A 600 by 400 scene at ratio 2 gets 1200 by 800 pixels.
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter p(&image);
    draw(p);
    // The painter has to let go of the image before its ratio is changed and it is scaled.
    p.end();
    image.setDevicePixelRatio(1);
    return image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Steps by 200 logical pixels from the top left corner; tiles reaching past size are clipped by
// the image. 600 by 400 takes six tiles, 124 by 94 just one.
void tileBackground(QPainter& p, QSize size)
{
    for (int y = 0; y < size.height(); y += 200)
        for (int x = 0; x < size.width(); x += 200)
            pics::background().paint(p, x, y);
}

// The game's bit buttons: a face of their own colour with a 1-px bevel, picture centred.
void bitButton(QPainter& p, int x, int y, QColor face, const Picture& picture)
{
    // The dark edges come after the light ones, so the top right and bottom left corner pixels end
    // up dark. The inset of 3 centres a picture of 27 by 33.
    p.fillRect(x, y, 33, 39, face);
    p.fillRect(x, y, 33, 1, face.lighter(170));
    p.fillRect(x, y, 1, 39, face.lighter(170));
    p.fillRect(x, y + 38, 33, 1, face.darker(200));
    p.fillRect(x + 32, y, 1, 39, face.darker(200));
    picture.paint(p, x + 3, y + 3);
}

// Takes the same x and y as the panel beneath it and must be called after that panel is painted,
// or the panel would cover the text. The painter keeps the changed font and pen.
void sumLabel(QPainter& p, int x, int y, QColor face, const QString& text)
{
    p.fillRect(x + 7, y + 8, 41, 19, face);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(Qt::yellow);
    p.drawText(QRect(x + 7, y + 8, 41, 19), Qt::AlignCenter, text);
}

// Its fixed size has to agree with the one main passes to render for it.
void scene(QPainter& p)
{
    const QSize size(600, 400);
    tileBackground(p, size);
    pics::title().paint(p, 105, 6);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(Qt::yellow);
    p.drawText(QRect(0, 130, 600, 20), Qt::AlignCenter, QStringLiteral("Press Enter to start"));
    p.setPen(QColor(255, 60, 60));
    p.drawText(QRect(0, 150, 600, 20), Qt::AlignCenter, QStringLiteral("Best: 1234"));

    const int left = 150;
    pics::bitValues().paint(p, left, 185);
    // 128+32+16+2 is 178 and 64+32+4+2+1 is 103; the two labels below are plain literals, so
    // change them along with these bits.
    const int red = 0b10110010, blue = 0b01100111;
    for (int k = 0; k < 8; ++k) {
        // k = 0 tests the highest bit, so the leftmost button stands for 128.
        const bool r = red & (128 >> k), b = blue & (128 >> k);
        // Buttons are 33 wide but 32 apart: each one's light left edge covers the dark right edge
        // of the one before.
        bitButton(p, left + 32 * k - 7, 200, Qt::red, r ? pics::redBit1() : pics::redBit0());
        bitButton(p, left + 32 * k - 7, 250, Qt::blue, b ? pics::blueBit1() : pics::blueBit0());
    }
    bitButton(p, left - 50, 200, Qt::red, pics::redPlain());
    bitButton(p, left - 50, 250, Qt::blue, pics::bluePlain());
    pics::redPanel().paint(p, left + 262, 200);
    sumLabel(p, left + 262, 200, Qt::red, QStringLiteral("178"));
    pics::bluePanel().paint(p, left + 262, 250);
    sumLabel(p, left + 262, 250, Qt::blue, QStringLiteral("103"));
    pics::redBall().paint(p, 60, 320);
    pics::redBall().paint(p, 100, 324);
    pics::icon().paint(p, 520, 320);
}

// Every file not written makes the run fail, so a broken preview shows.
bool saved = true;

// A failure is only noted here, so the remaining pictures are still written and main returns 1 at
// the end.
void save(const QImage& image, const QString& path)
{
    if (image.save(path)) return;
    std::fprintf(stderr, "art_preview: could not write %s\n", qPrintable(path));
    saved = false;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing text and using pixmaps need a live application object, so it comes before the first
    // render.
    QGuiApplication app(argc, argv);
    const QString out =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(QStringLiteral("art"));
    // Also succeeds when the folder already exists; pictures of an earlier run are then
    // overwritten.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "art_preview: could not make the folder %s\n", qPrintable(out));
        return 1;
    }

    // Each zoom below is an integer division and must be divisible by every ratio: 2 / ratio gives
    // 2 and 1, so both scenes come out 1200 by 800. A ratio of 3 would make that zoom 0.
    for (int ratio : {1, 2}) {
        const QString suffix = QStringLiteral("_dpr%1.png").arg(ratio);
        save(render({600, 400}, ratio, 2 / ratio, scene), out + "/scene" + suffix);
        // Close-ups at the same physical enlargement for both ratios.
        save(render({124, 94}, ratio, 12 / ratio,
                    [](QPainter& p) {
                        tileBackground(p, {124, 94});
                        const Picture faces[] = {pics::redBit0(),  pics::redBit1(),
                                                 pics::redPlain(), pics::blueBit0(),
                                                 pics::blueBit1(), pics::bluePlain()};
                        // Three to a row, reds first, so the order of faces matters: i = 4 lands
                        // at 44, 50 on a blue face.
                        for (int i = 0; i < 6; ++i)
                            bitButton(p, 4 + 40 * (i % 3), 4 + 46 * (i / 3),
                                      i < 3 ? Qt::red : Qt::blue, faces[i]);
                    }),
             out + "/faces" + suffix);
        save(render({190, 50}, ratio, 8 / ratio,
                    [](QPainter& p) {
                        tileBackground(p, {190, 50});
                        pics::redBall().paint(p, 4, 4);
                        pics::icon().paint(p, 36, 1);
                        pics::redPanel().paint(p, 72, 6);
                        pics::bluePanel().paint(p, 132, 6);
                        // The red panel stays bare, so the sheet shows a panel with and without
                        // its sum.
                        sumLabel(p, 132, 6, Qt::blue, QStringLiteral("255"));
                    }),
             out + "/closeup" + suffix);
        save(render({400, 140}, ratio, 4 / ratio,
                    [](QPainter& p) {
                        tileBackground(p, {400, 140});
                        pics::title().paint(p, 5, 6);
                    }),
             out + "/title" + suffix);
        save(render({130, 110}, ratio, 8 / ratio,
                    [](QPainter& p) {
                        tileBackground(p, {130, 110});
                        // Negative offsets cut off the title's left 5 and top 10 pixels, leaving
                        // columns 5 to 134 and rows 10 to 119 in view.
                        pics::title().paint(p, -5, -10);
                    }),
             out + "/titlezoom" + suffix);
        // The values in two halves, large enough to count pixels.
        for (int half = 0; half < 2; ++half)
            save(render({122, 14}, ratio, 12 / ratio,
                        [half](QPainter& p) {
                            tileBackground(p, {122, 14});
                            // Half 0 shows the picture's columns 0 to 119 and half 1 starts at
                            // 116, so four columns appear in both.
                            pics::bitValues().paint(p, 2 - 118 * half, 2);
                        }),
                 out + QStringLiteral("/values%1").arg(half) + suffix);
        save(render({200, 200}, ratio, 4 / ratio,
                    [](QPainter& p) { pics::background().paint(p, 0, 0); }),
             out + "/tile" + suffix);
        // Four tiles meeting in the middle show whether the seams vanish.
        save(render({400, 400}, ratio, 2 / ratio,
                    [](QPainter& p) {
                        tileBackground(p, {400, 400});
                    }),
             out + "/tiles" + suffix);
    }
    return saved ? 0 : 1;
}
