// SPDX-License-Identifier: MIT
#include "ui/pictures.h"

#include "ui/art/painters.h"
#include "ui/prerendered.h"

#include <QImage>
#include <QtMath>

#include <cmath>

// The pixel art, compiled in: an XPM file is C source, and reading it from a
// resource would wake the image-format plug-ins, a few milliseconds at start-up.
namespace ui::xpm {
#include "ui/art/blue0.xpm"
#include "ui/art/blue1.xpm"
#include "ui/art/blueplain.xpm"
#include "ui/art/icon.xpm"
#include "ui/art/red0.xpm"
#include "ui/art/red1.xpm"
#include "ui/art/redplain.xpm"
} // namespace ui::xpm

namespace ui::pictures {

namespace {

platform::Picture pixelArt(const char* const* xpm)
{
    return platform::Picture::fromImage(QImage(xpm));
}

// A bit face: its pixel art at whole device pixel ratios, each art pixel a
// block of whole pixels; drawn afresh between them, where blocks of one and two
// pixels in turn would make the digit's strokes unequal.
platform::Picture bitFace(const char* const* xpm, bool lit)
{
    const QImage art = QImage(xpm).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return platform::Picture::drawn(
        art.size(), [art, lit](QPainter& p) { art::paintBitFace(p, art, lit); },
        [art](qreal ratio) {
            if (ratio != std::floor(ratio) || ratio < 1.0) return QImage();
            return art.scaled(art.size() * int(ratio), Qt::IgnoreAspectRatio,
                              Qt::FastTransformation);
        });
}

// Drawn only at ratios the build did not render it for.
platform::Picture prerenderedOr(QSize size, const char* name, platform::Picture::Painter painter)
{
    return platform::Picture::drawn(size, std::move(painter), [name, size](qreal ratio) {
        QImage exact = prerendered::load(QLatin1String(name), ratio);
        if (!exact.isNull() || ratio > 2.0) return exact;
        // Between the shipped ratios (125 %, 150 %, 175 % screens) the next larger
        // rendering, reduced, is as sharp as drawing afresh and costs a millisecond
        // instead of a third of a second.
        const QImage larger = prerendered::load(QLatin1String(name), ratio > 1.0 ? 2.0 : 1.0);
        if (larger.isNull()) return larger;
        QImage reduced = larger.scaled(qCeil(size.width() * ratio), qCeil(size.height() * ratio),
                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        reduced.setDevicePixelRatio(ratio);
        return reduced;
    });
}

} // namespace

platform::Picture redBit0()
{
    static const platform::Picture picture = bitFace(xpm::red0, false);
    return picture;
}

platform::Picture redBit1()
{
    static const platform::Picture picture = bitFace(xpm::red1, true);
    return picture;
}

platform::Picture blueBit0()
{
    static const platform::Picture picture = bitFace(xpm::blue0, false);
    return picture;
}

platform::Picture blueBit1()
{
    static const platform::Picture picture = bitFace(xpm::blue1, true);
    return picture;
}

platform::Picture redPlain()
{
    static const platform::Picture picture = pixelArt(xpm::redplain);
    return picture;
}

platform::Picture bluePlain()
{
    static const platform::Picture picture = pixelArt(xpm::blueplain);
    return picture;
}

platform::Picture icon()
{
    static const platform::Picture picture = pixelArt(xpm::icon);
    return picture;
}

platform::Picture redBall()
{
    static const platform::Picture picture =
        platform::Picture::drawn(QSize(26, 26), art::paintBall);
    return picture;
}

platform::Picture bitValues()
{
    static const platform::Picture picture =
        platform::Picture::drawn(QSize(236, 10), art::paintBitValues);
    return picture;
}

platform::Picture redPanel()
{
    static const platform::Picture picture =
        platform::Picture::drawn(QSize(56, 38), art::paintRedPanel);
    return picture;
}

platform::Picture bluePanel()
{
    static const platform::Picture picture =
        platform::Picture::drawn(QSize(56, 38), art::paintBluePanel);
    return picture;
}

platform::Picture background()
{
    static const platform::Picture picture =
        prerenderedOr(QSize(200, 200), prerendered::kBackground, art::paintBackground);
    return picture;
}

platform::Picture title()
{
    static const platform::Picture picture =
        prerenderedOr(QSize(390, 127), prerendered::kTitle, art::paintTitle);
    return picture;
}

} // namespace ui::pictures
