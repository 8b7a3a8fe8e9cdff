// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

// Renderings of the costly pictures made once by the build (art/bake_art.cpp) and
// shipped as resources, so the title window opens without a fifth of a second of
// drawing. Stored raw: a small header, then premultiplied ARGB32 pixels, which
// at ratio 1 are used where they lie and otherwise load with one copy.
namespace ui::prerendered {

// The device pixel ratios the build renders for; others are drawn at run time.
inline constexpr qreal kRatios[] = {1.0, 2.0};

// The names the renderings ship under.
inline constexpr char kBackground[] = "background";
inline constexpr char kTitle[] = "title";

// "background@2x.argb"
QString fileName(const QString& picture, qreal devicePixelRatio);

// The shipped rendering of that picture at that ratio, or a null image when none
// was shipped or it does not match this machine's byte order.
QImage load(const QString& picture, qreal devicePixelRatio);

bool save(const QImage& image, const QString& path);

} // namespace ui::prerendered
