// SPDX-License-Identifier: MIT
// The bit faces drawn for screens between whole device pixel ratios. At 1x and
// 2x the pixel art shows as it is, each art pixel a whole block; at 1.5 an art
// pixel would cover one device pixel and the next two, so the digit's strokes
// would come out unequal and stepped. Drawn afresh instead: the frame and the
// digit's straight edges on whole device pixels, the curves smooth, in the
// art's own colours.
#include "ui/art/painters.h"

#include "platform/device_pixels.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>

namespace ui::art {

namespace {

// The art is 27 x 32 pixels; places below are in its pixels.
constexpr int kWidth = 27;
constexpr int kHeight = 32;

QColor at(const QImage& art, int x, int y) { return art.pixelColor(x, y); }

// The plain face: a face-coloured border, a lit bevel top and left, a shaded
// one right and bottom, each one art pixel of whole device pixels.
void paintFrame(QPainter& p, const platform::DevicePixels& grid, const QImage& art)
{
    const QColor face = at(art, 0, 0), lit = at(art, 1, 1), shaded = at(art, 25, 30);
    const auto x = [&grid](int v) { return grid.point(QPointF(v, 0)).x(); };
    const auto y = [&grid](int v) { return grid.point(QPointF(0, v)).y(); };
    p.fillRect(QRect(QPoint(0, 0), QPoint(x(kWidth) - 1, y(kHeight) - 1)), face);
    p.fillRect(QRect(QPoint(x(1), y(30)), QPoint(x(26) - 1, y(31) - 1)), shaded);
    p.fillRect(QRect(QPoint(x(25), y(2)), QPoint(x(26) - 1, y(30) - 1)), shaded);
    p.fillRect(QRect(QPoint(x(1), y(1)), QPoint(x(26) - 1, y(2) - 1)), lit);
    p.fillRect(QRect(QPoint(x(1), y(1)), QPoint(x(2) - 1, y(30) - 1)), lit);
}

// A rectangle of art pixels, its edges on whole device pixels, in device units.
QRectF snapped(const platform::DevicePixels& grid, qreal left, qreal top, qreal right, qreal bottom)
{
    return QRectF(QPointF(grid.point(QPointF(left, top))),
                  QPointF(grid.point(QPointF(right, bottom))));
}

// The unlit face's "0": a gold ring with a dark outline, lit from the top
// left, casting a shadow down and right.
void paintZero(QPainter& p, const platform::DevicePixels& grid, const QImage& art)
{
    const QColor outline = at(art, 10, 5), highlight = at(art, 11, 6), gold = at(art, 11, 7),
                 brown = at(art, 12, 8), shadow = at(art, 20, 8);
    const qreal r = grid.ratio();
    auto ring = [&](QPointF offset, qreal inset) {
        QPainterPath path;
        const QRectF outer = snapped(grid, 6, 5, 21, 27).translated(offset);
        const QRectF hole = snapped(grid, 12, 10, 15, 22).translated(offset);
        path.addRoundedRect(outer.adjusted(inset, inset, -inset, -inset), 6 * r - inset,
                            7 * r - inset);
        path.addRoundedRect(hole.adjusted(-inset, -inset, inset, inset), 1.5 * r + inset,
                            2 * r + inset);
        path.setFillRule(Qt::OddEvenFill);
        return path;
    };
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawPath(ring(QPointF(grid.line(), grid.line()), 0));
    p.setBrush(outline);
    p.drawPath(ring(QPointF(0, 0), 0));
    QLinearGradient body(QPointF(6 * r, 5 * r), QPointF(21 * r, 27 * r));
    body.setColorAt(0.0, highlight);
    body.setColorAt(0.45, gold);
    body.setColorAt(1.0, brown);
    p.setBrush(body);
    p.drawPath(ring(QPointF(0, 0), grid.line()));
}

// The lit face's "1": a bright yellow stroke with a flag and a foot, in a glow
// of the face's lighter tones.
void paintOne(QPainter& p, const platform::DevicePixels& grid, const QImage& art)
{
    const QColor glowOuter = at(art, 11, 3), glowMiddle = at(art, 11, 4),
                 glowInner = at(art, 11, 5), highlight = at(art, 12, 6), yellow = at(art, 12, 7),
                 orange = at(art, 16, 6);
    const qreal r = grid.ratio();
    QPainterPath one;
    one.addRect(snapped(grid, 12, 7, 17, 23)); // the stroke
    one.addRect(snapped(grid, 9, 23, 20, 26)); // the foot
    QPainterPath flag;
    flag.moveTo(QPointF(grid.point(QPointF(12, 7))));
    flag.lineTo(QPointF(grid.point(QPointF(17, 7))));
    flag.lineTo(QPointF(grid.point(QPointF(12, 12))));
    flag.lineTo(QPointF(grid.point(QPointF(8, 12))));
    flag.lineTo(QPointF(grid.point(QPointF(8, 10))));
    flag.closeSubpath();
    one = one.united(flag);
    p.setBrush(Qt::NoBrush);
    for (const auto& [colour, width] :
         {std::pair{glowOuter, 6.0}, {glowMiddle, 4.0}, {glowInner, 2.0}}) {
        p.setPen(QPen(colour, width * r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(one);
    }
    p.setPen(Qt::NoPen);
    QLinearGradient body(QPointF(12 * r, 0), QPointF(17 * r, 0));
    body.setColorAt(0.0, highlight);
    body.setColorAt(0.25, yellow);
    body.setColorAt(0.8, yellow);
    body.setColorAt(1.0, orange);
    p.setBrush(body);
    p.drawPath(one);
}

} // namespace

void paintBitFace(QPainter& p, const QImage& art, bool lit)
{
    const platform::DevicePixels grid(p);
    p.setRenderHint(QPainter::Antialiasing, false);
    paintFrame(p, grid, art);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (lit)
        paintOne(p, grid, art);
    else
        paintZero(p, grid, art);
}

} // namespace ui::art
