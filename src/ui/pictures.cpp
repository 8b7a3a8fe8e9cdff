// SPDX-License-Identifier: MIT
#include "ui/pictures.h"

#include "ui/prerendered.h"

#include "platform/device_pixels.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

// The pixel art, compiled in: an XPM file is C source, and reading it from a
// resource would wake the image-format plug-ins, a few milliseconds at start-up.
namespace ui::xpm
{
#include "ui/art/blue0.xpm"
#include "ui/art/blue1.xpm"
#include "ui/art/blueplain.xpm"
#include "ui/art/icon.xpm"
#include "ui/art/red0.xpm"
#include "ui/art/red1.xpm"
#include "ui/art/redplain.xpm"
} // namespace ui::xpm

namespace ui::pictures
{

namespace
{

platform::Picture art(const char* const* xpm) { return platform::Picture::fromImage(QImage(xpm)); }

// Drawn only at ratios the build did not render it for.
platform::Picture prerenderedOr(QSize size, const char* name, platform::Picture::Painter painter)
{
    return platform::Picture::drawn(size, std::move(painter), [name, size](qreal ratio) {
        QImage exact = prerendered::load(QLatin1String(name), ratio);
        if (!exact.isNull() || ratio > 2.0)
            return exact;
        // Between the shipped ratios (125 %, 150 %, 175 % screens) the next larger
        // rendering, reduced, is as sharp as drawing afresh and costs a millisecond
        // instead of a third of a second.
        const QImage larger = prerendered::load(QLatin1String(name), ratio > 1.0 ? 2.0 : 1.0);
        if (larger.isNull())
            return larger;
        QImage reduced = larger.scaled(qCeil(size.width() * ratio), qCeil(size.height() * ratio),
                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        reduced.setDevicePixelRatio(ratio);
        return reduced;
    });
}

qreal ratioOf(const QPainter& p)
{
    return p.device() ? p.device()->devicePixelRatioF() : 1.0;
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// ---- ball -------------------------------------------------------------------

void paintBall(QPainter& p)
{
    const QRectF ball(0.5, 0.5, 25, 25);
    p.setPen(Qt::NoPen);

    QRadialGradient body(QPointF(13, 13), 12.5, QPointF(9, 8.5));
    body.setColorAt(0.0, QColor(255, 150, 135));
    body.setColorAt(0.3, QColor(250, 40, 25));
    body.setColorAt(0.75, QColor(185, 0, 0));
    body.setColorAt(1.0, QColor(95, 0, 5));
    p.setBrush(body);
    p.drawEllipse(ball);

    // Light bounced back from below keeps the lower rim from going flat.
    QRadialGradient bounce(QPointF(13, 13), 12.5, QPointF(17, 21));
    bounce.setColorAt(0.0, QColor(255, 90, 60, 0));
    bounce.setColorAt(0.82, QColor(255, 90, 60, 0));
    bounce.setColorAt(0.93, QColor(255, 110, 80, 90));
    bounce.setColorAt(1.0, QColor(255, 110, 80, 0));
    p.setBrush(bounce);
    p.drawEllipse(ball);

    QRadialGradient shine(QPointF(9, 7.5), 5.5);
    shine.setColorAt(0.0, QColor(255, 255, 255, 235));
    shine.setColorAt(0.35, QColor(255, 240, 235, 150));
    shine.setColorAt(1.0, QColor(255, 220, 210, 0));
    p.setBrush(shine);
    p.drawEllipse(QPointF(9, 7.5), 5.5, 4.5);
}

// ---- bit values ---------------------------------------------------------------

// Hand-set 5 x 7 digits for one-to-one screens, where a 9-pixel outline font blurs;
// denser screens get the outline font. Only the digits of the bit values are needed.
struct PixelDigit {
    char digit;
    const char* rows[7];
};
constexpr PixelDigit kPixelDigits[] = {
    {'1', {"..##.", ".###.", "..##.", "..##.", "..##.", "..##.", ".####"}},
    {'2', {".###.", "##.##", "...##", "..##.", ".##..", "##...", "#####"}},
    {'3', {"####.", "...##", "...##", ".###.", "...##", "...##", "####."}},
    {'4', {"...##", "..###", ".#.##", "#..##", "#####", "...##", "...##"}},
    {'6', {"..##.", ".##..", "##...", "####.", "##.##", "##.##", ".###."}},
    {'8', {".###.", "##.##", "##.##", ".###.", "##.##", "##.##", ".###."}},
};

void paintPixelText(QPainter& p, int left, int top, const QString& text, const QColor& colour)
{
    for (int n = 0; n < text.size(); ++n)
        for (const PixelDigit& glyph : kPixelDigits) {
            if (glyph.digit != text[n].toLatin1()) continue;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 5; ++x)
                    if (glyph.rows[y][x] == '#')
                        p.fillRect(QRect(left + 6 * n + x, top + y, 1, 1), colour);
        }
}

void paintBitValues(QPainter& p)
{
    const QColor shadow(0, 0, 30, 170);
    if (ratioOf(p) < 1.2) {
        for (int k = 0; k < 8; ++k) {
            const QString text = QString::number(128 >> k);
            const int left = 9 + 32 * k - (6 * int(text.size()) - 1) / 2;
            paintPixelText(p, left + 1, 2, text, shadow);
            paintPixelText(p, left, 1, text, Qt::white);
        }
        return;
    }
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(10);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal digitHeight = metrics.tightBoundingRect(QStringLiteral("0123456789")).height();
    const qreal baseline = (9 + digitHeight) / 2;
    for (int k = 0; k < 8; ++k) {
        const QString text = QString::number(128 >> k);
        const qreal left = 9.5 + 32 * k - metrics.horizontalAdvance(text) / 2;
        p.setPen(shadow);
        p.drawText(QPointF(left + 0.75, baseline + 0.75), text);
        p.setPen(Qt::white);
        p.drawText(QPointF(left, baseline), text);
    }
}

// ---- sum panels ---------------------------------------------------------------

// Rings of the bevel from the outside in: the lit top-left and the shaded bottom-right.
struct BevelRing {
    QColor lit;
    QColor shaded;
};

void paintPanel(QPainter& p, const QColor& face, const BevelRing* rings, int ringCount,
                const QColor& edge)
{
    // In device pixels, each ring from one whole pixel to the next: at 1.5 a ring of
    // one logical pixel would blend into its neighbours.
    const platform::DevicePixels grid(p);
    const QRect all = grid.rect(QRectF(0, 0, 56, 38));
    const int w = all.width(), h = all.height();
    const auto edgeAt = [&grid](int logical) { return grid.point(QPointF(logical, 0)).x(); };
    p.setPen(Qt::NoPen);
    p.fillRect(all, face);
    for (int i = 0; i < ringCount; ++i) {
        const int a = edgeAt(i + 1), b = edgeAt(i + 2); // inside the hairline
        const QPoint lit[] = {{a, a}, {w - a, a}, {w - b, b}, {b, b}, {b, h - b}, {a, h - a}};
        const QPoint shaded[] = {{w - a, a}, {w - a, h - a}, {a, h - a},
                                 {b, h - b}, {w - b, h - b}, {w - b, b}};
        p.setBrush(rings[i].lit);
        p.drawPolygon(lit, 6);
        p.setBrush(rings[i].shaded);
        p.drawPolygon(shaded, 6);
    }
    // A dark hairline keeps the frame distinct from the swirls around it.
    const int e = edgeAt(1);
    for (const QRect& side : {QRect(0, 0, w, e), QRect(0, h - e, w, e), QRect(0, 0, e, h),
                              QRect(w - e, 0, e, h)})
        p.fillRect(side, edge);
}

// ---- background ---------------------------------------------------------------

// A slow flow of a few eddies; every wave in it fits a whole number of times across
// the tile, so the swirls carried along it tile seamlessly.
struct Eddy {
    int m, n; // waves across the tile in x and y
    qreal strength, phase;
};
constexpr Eddy kEddies[] = {
    {1, 0, 1.0, 0.3},  {0, 1, 0.9, 1.7},  {1, 1, 0.7, 4.0},
    {1, -1, 0.6, 2.4}, {2, 1, 0.35, 5.1}, {1, -2, 0.3, 0.9},
};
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

// ---- title ----------------------------------------------------------------------

void paintTitle(QPainter& p)
{
    const QSizeF area(390, 127);
    const QPointF depth(6, 7); // how far the letters stand out, towards the bottom right

    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(96);
    QPainterPath letters;
    letters.addText(0, 0, font, QStringLiteral("Quillorn"));
    const QRectF bounds = letters.boundingRect();
    const QPointF offset((area.width() - depth.x() - bounds.width()) / 2 - bounds.left(),
                         (area.height() - depth.y() - bounds.height()) / 2 - bounds.top());
    letters.translate(offset);
    const qreal baseline = offset.y();

    // Soft shadow so the letters lift off the swirls.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i)
        p.strokePath(
            letters.translated(depth + QPointF(2, 2)),
            QPen(QColor(0, 0, 20, 45), 3 + 3 * i, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // Extrusion: one layer per device pixel, outlined first so only the silhouette shows.
    const qreal ratio = ratioOf(p);
    const int layers = qCeil(std::max(depth.x(), depth.y()) * ratio);
    const QPen silhouette(QColor(50, 0, 10), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (int i = layers; i >= 1; --i)
        p.strokePath(letters.translated(depth * i / layers), silhouette);
    p.setPen(Qt::NoPen);
    for (int i = layers; i >= 1; --i) {
        const qreal t = qreal(i) / layers;
        p.setBrush(mix(QColor(200, 30, 10), QColor(110, 0, 15), t));
        p.drawPath(letters.translated(depth * t));
    }

    // Gold with a bright horizon, like polished metal; the tail of the Q hangs below
    // the baseline and keeps the bottom colour.
    const qreal capTop = baseline - QFontMetricsF(font).capHeight();
    QLinearGradient gold(QPointF(0, capTop), QPointF(0, baseline));
    gold.setColorAt(0.0, QColor(255, 255, 215));
    gold.setColorAt(0.46, QColor(255, 222, 40));
    gold.setColorAt(0.5, QColor(240, 150, 0));
    gold.setColorAt(0.62, QColor(250, 175, 0));
    gold.setColorAt(1.0, QColor(255, 225, 70));
    p.strokePath(letters, QPen(QColor(70, 10, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // A chiselled rim: the strip a letter loses when shifted down-right faces the
    // light, the strip it loses when shifted up-left faces away from it.
    const qreal rim = 1.4;
    p.save();
    p.setClipPath(letters);
    p.fillPath(letters, QColor(190, 80, 0));
    p.fillPath(letters.translated(-rim, -rim), QColor(255, 255, 225));
    p.setClipPath(letters.translated(-rim, -rim), Qt::IntersectClip);
    p.fillPath(letters.translated(rim, rim), gold);
    p.restore();
}

} // namespace

platform::Picture redBit0()
{
    static const platform::Picture picture = art(xpm::red0);
    return picture;
}

platform::Picture redBit1()
{
    static const platform::Picture picture = art(xpm::red1);
    return picture;
}

platform::Picture blueBit0()
{
    static const platform::Picture picture = art(xpm::blue0);
    return picture;
}

platform::Picture blueBit1()
{
    static const platform::Picture picture = art(xpm::blue1);
    return picture;
}

platform::Picture redPlain()
{
    static const platform::Picture picture = art(xpm::redplain);
    return picture;
}

platform::Picture bluePlain()
{
    static const platform::Picture picture = art(xpm::blueplain);
    return picture;
}

platform::Picture icon()
{
    static const platform::Picture picture = art(xpm::icon);
    return picture;
}

platform::Picture redBall()
{
    static const platform::Picture picture = platform::Picture::drawn(QSize(26, 26), paintBall);
    return picture;
}

platform::Picture bitValues()
{
    static const platform::Picture picture =
        platform::Picture::drawn(QSize(236, 10), paintBitValues);
    return picture;
}

platform::Picture redPanel()
{
    static const platform::Picture picture =
        platform::Picture::drawn(QSize(56, 38), [](QPainter& p) {
            static const BevelRing rings[] = {{QColor(255, 175, 165), QColor(120, 0, 0)},
                                              {QColor(255, 125, 110), QColor(160, 0, 0)},
                                              {QColor(255, 80, 65), QColor(195, 0, 0)},
                                              {QColor(255, 40, 30), QColor(225, 0, 0)}};
            paintPanel(p, QColor(255, 0, 0), rings, 4, QColor(60, 0, 0));
        });
    return picture;
}

platform::Picture bluePanel()
{
    static const platform::Picture picture =
        platform::Picture::drawn(QSize(56, 38), [](QPainter& p) {
            static const BevelRing rings[] = {{QColor(175, 175, 255), QColor(0, 0, 120)},
                                              {QColor(125, 125, 255), QColor(0, 0, 160)},
                                              {QColor(80, 80, 255), QColor(0, 0, 195)},
                                              {QColor(40, 40, 255), QColor(0, 0, 225)}};
            paintPanel(p, QColor(0, 0, 255), rings, 4, QColor(0, 0, 60));
        });
    return picture;
}

platform::Picture background()
{
    static const platform::Picture picture =
        prerenderedOr(QSize(200, 200), prerendered::kBackground, paintBackground);
    return picture;
}

platform::Picture title()
{
    static const platform::Picture picture =
        prerenderedOr(QSize(390, 127), prerendered::kTitle, paintTitle);
    return picture;
}

} // namespace ui::pictures
