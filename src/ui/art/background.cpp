// SPDX-License-Identifier: MIT
// The background: dark blue and violet swirls that tile seamlessly.
#include "ui/art/painters.h"

#include <QImage>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ui::art {

namespace {

// A slow flow of a few eddies; every wave in it fits a whole number of times across
// the tile, so the swirls carried along it tile seamlessly.
struct Eddy {
    int m, n; // waves across the tile in x and y
    qreal strength, phase;
};
// clang-format off
constexpr Eddy kEddies[] = {
    {1, 0, 1.0, 0.3},  {0, 1, 0.9, 1.7},  {1, 1, 0.7, 4.0},
    {1, -1, 0.6, 2.4}, {2, 1, 0.35, 5.1}, {1, -2, 0.3, 0.9},
};
// clang-format on
constexpr qreal kWave = 2 * M_PI / 200;

QPointF flowAt(QPointF at)
{
    QPointF v;
    for (const Eddy& e : kEddies) {
        // The curl of a stream function: the flow swirls around its peaks and hollows.
        const qreal c = e.strength * std::cos(kWave * (e.m * at.x() + e.n * at.y()) + e.phase);
        v += QPointF(e.n * c, -e.m * c);
    }
    return v;
}

QRgb swirlAt(qreal x, qreal y)
{
    QPointF at(x, y);
    for (int step = 0; step < 10; ++step)
        at += 7 * flowAt(at);
    const qreal ax = kWave * at.x(), ay = kWave * at.y();
    const qreal streaks = 0.5 + 0.5 * std::sin(3 * ax + 2 * ay);
    const qreal fine = 0.5 + 0.5 * std::sin(7 * ax - 4 * ay + 1.1);
    const qreal tint = 0.5 + 0.5 * std::sin(ax - 2 * ay + 0.6);
    const qreal glow = streaks * (0.75 + 0.25 * fine);

    const qreal r = 10 + 50 * glow * tint;
    const qreal g = 2 + 14 * glow * (1 - tint) + 6 * glow * glow;
    const qreal b = 38 + 70 * glow;
    return qRgb(qBound(0, int(r), 255), qBound(0, int(g), 255), qBound(0, int(b), 255));
}

} // namespace

void paintBackground(QPainter& p)
{
    const qreal ratio = ratioOf(p);
    const int side = qCeil(200 * ratio);
    // Where the flow squeezes the streaks thin they would alias, so low ratios take
    // several samples per pixel.
    const int samples = std::max(1, qCeil(2 / ratio));
    QImage image(side, side, QImage::Format_RGB32);
    for (int j = 0; j < side; ++j) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
        for (int i = 0; i < side; ++i) {
            int r = 0, g = 0, b = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const QRgb c = swirlAt((i + (sx + 0.5) / samples) / ratio,
                                           (j + (sy + 0.5) / samples) / ratio);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            const int n = samples * samples;
            line[i] = qRgb(r / n, g / n, b / n);
        }
    }
    image.setDevicePixelRatio(ratio);
    p.drawImage(QPointF(0, 0), image);
}

} // namespace ui::art
