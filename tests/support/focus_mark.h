// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace testing {

// Whether a button shows the focus mark: a blue band three logical pixels in
// from its left and right edges.
inline bool showsFocusMark(QWidget* button)
{
    const QImage face = button->grab().toImage();
    // The band lies on whole device pixels: t of them to a logical pixel.
    const int t = std::max(1, qRound(face.devicePixelRatio()));
    const int y = face.height() / 2;
    const int left = 4 * t;
    const int right = face.width() - 1 - left;
    return face.pixelColor(left, y) == QColor(0, 0, 255) &&
           face.pixelColor(right, y) == QColor(0, 0, 255);
}

} // namespace testing
