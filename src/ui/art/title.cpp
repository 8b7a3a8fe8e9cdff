// SPDX-License-Identifier: MIT
// The title: the program's name in large three-dimensional gold letters.
#include "ui/art/painters.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace ui::art {

namespace {

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

} // namespace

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

} // namespace ui::art
