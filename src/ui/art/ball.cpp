// SPDX-License-Identifier: MIT
// The computer's ball: a glossy red sphere lit from the top left.
#include "ui/art/painters.h"

#include <QRadialGradient>

namespace ui::art {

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

} // namespace ui::art
