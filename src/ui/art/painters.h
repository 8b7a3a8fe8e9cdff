// SPDX-License-Identifier: MIT
#pragma once

#include <QPaintDevice>
#include <QPainter>

// The painters of the drawn pictures, one file each. Each paints in logical
// pixels onto a device of its picture's size, at the device's pixel ratio.
namespace ui::art {

void paintBall(QPainter& p);       // 26 x 26
void paintBitValues(QPainter& p);  // 236 x 10
void paintRedPanel(QPainter& p);   // 56 x 38
void paintBluePanel(QPainter& p);  // 56 x 38
void paintBackground(QPainter& p); // 200 x 200
void paintTitle(QPainter& p);      // 390 x 127
// A bit face of 27 x 32, in the colours of its pixel art; lit shows a 1, unlit a 0.
void paintBitFace(QPainter& p, const QImage& art, bool lit);

inline qreal ratioOf(const QPainter& p)
{
    return p.device() ? p.device()->devicePixelRatioF() : 1.0;
}

} // namespace ui::art
