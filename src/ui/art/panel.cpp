// SPDX-License-Identifier: MIT
// The bevelled frames behind the two sums.
#include "ui/art/painters.h"

#include "platform/device_pixels.h"

#include <QColor>
#include <QPoint>
#include <QRect>

namespace ui::art {

namespace {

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
    for (const QRect& side :
         {QRect(0, 0, w, e), QRect(0, h - e, w, e), QRect(0, 0, e, h), QRect(w - e, 0, e, h)})
        p.fillRect(side, edge);
}

} // namespace

void paintRedPanel(QPainter& p)
{
    static const BevelRing rings[] = {{QColor(255, 175, 165), QColor(120, 0, 0)},
                                      {QColor(255, 125, 110), QColor(160, 0, 0)},
                                      {QColor(255, 80, 65), QColor(195, 0, 0)},
                                      {QColor(255, 40, 30), QColor(225, 0, 0)}};
    paintPanel(p, QColor(255, 0, 0), rings, 4, QColor(60, 0, 0));
}

void paintBluePanel(QPainter& p)
{
    static const BevelRing rings[] = {{QColor(175, 175, 255), QColor(0, 0, 120)},
                                      {QColor(125, 125, 255), QColor(0, 0, 160)},
                                      {QColor(80, 80, 255), QColor(0, 0, 195)},
                                      {QColor(40, 40, 255), QColor(0, 0, 225)}};
    paintPanel(p, QColor(0, 0, 255), rings, 4, QColor(0, 0, 60));
}

} // namespace ui::art
