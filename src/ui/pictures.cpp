// SPDX-License-Identifier: MIT
#include "ui/pictures.h"

#include "ui/art/painters.h"
#include "ui/prerendered.h"

#include <QImage>
#include <QtMath>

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

platform::Picture pixelArt(const char* const* xpm) { return platform::Picture::fromImage(QImage(xpm)); }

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

} // namespace

platform::Picture redBit0()
{
    static const platform::Picture picture = pixelArt(xpm::red0);
    return picture;
}

platform::Picture redBit1()
{
    static const platform::Picture picture = pixelArt(xpm::red1);
    return picture;
}

platform::Picture blueBit0()
{
    static const platform::Picture picture = pixelArt(xpm::blue0);
    return picture;
}

platform::Picture blueBit1()
{
    static const platform::Picture picture = pixelArt(xpm::blue1);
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
    static const platform::Picture picture = platform::Picture::drawn(QSize(26, 26), art::paintBall);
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
