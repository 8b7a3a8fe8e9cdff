#include "ui/pictures.h"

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

namespace ui::pictures {

namespace {

platform::Picture art(const char* file)
{
    return platform::Picture::fromImage(QImage(QStringLiteral(":/art/") + QLatin1String(file)));
}

qreal ratioOf(const QPainter& p)
{
    return p.device() ? p.device()->devicePixelRatioF() : 1.0;
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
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

void paintBitValues(QPainter& p)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(9);
    font.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal digitHeight = metrics.tightBoundingRect(QStringLiteral("0123456789")).height();
    const qreal ratio = ratioOf(p);
    // Snap to device pixels so the small digits keep hard edges.
    auto snap = [ratio](qreal v) { return std::round(v * ratio) / ratio; };
    const qreal baseline = snap((10 + digitHeight) / 2);
    for (int k = 0; k < 8; ++k) {
        const QString text = QString::number(128 >> k);
        const qreal left = snap(9.5 + 32 * k - metrics.horizontalAdvance(text) / 2);
        p.setPen(QColor(0, 0, 30, 150));
        p.drawText(QPointF(left + 1, baseline + 1), text);
        p.setPen(Qt::white);
        p.drawText(QPointF(left, baseline), text);
    }
}

// ---- sum panels ---------------------------------------------------------------

// Rings of the bevel from the outside in: lit top-left colour, shaded bottom-right.
struct BevelRing {
    QColor lit;
    QColor shaded;
};

void paintPanel(QPainter& p, const QColor& face, const BevelRing* rings, int ringCount,
                const QColor& edge)
{
    const qreal w = 56, h = 38;
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(0, 0, w, h), face);
    for (int i = 0; i < ringCount; ++i) {
        const qreal a = i, b = i + 1;
        const QPointF lit[] = {{a, a}, {w - a, a}, {w - b, b}, {b, b}, {b, h - b}, {a, h - a}};
        const QPointF shaded[] = {{w - a, a},     {w - a, h - a}, {a, h - a},
                                  {b, h - b},     {w - b, h - b}, {w - b, b}};
        p.setBrush(rings[i].lit);
        p.drawPolygon(lit, 6);
        p.setBrush(rings[i].shaded);
        p.drawPolygon(shaded, 6);
    }
    // A dark hairline keeps the frame distinct from the swirls around it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(edge, 1));
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
}

// ---- background ---------------------------------------------------------------

// Every term has a whole number of periods across the tile, so it tiles seamlessly.
QRgb swirlAt(qreal x, qreal y)
{
    constexpr qreal k = 2 * M_PI / 200;
    const qreal wx = 22 * std::sin(k * y + 1.3) + 9 * std::sin(k * (2 * x + 3 * y) + 0.7);
    const qreal wy = 22 * std::cos(k * x + 0.4) + 9 * std::sin(k * (3 * x - 2 * y) + 2.1);
    const qreal u = x + wx, v = y + wy;
    const qreal ux = u + 12 * std::sin(k * (2 * v) + 0.5);
    const qreal vy = v + 12 * std::cos(k * (2 * u) + 1.9);

    const qreal band = 0.5 + 0.5 * std::sin(k * (2 * ux + vy) * 1 + 3 * std::sin(k * (ux - vy)));
    const qreal hue = 0.5 + 0.5 * std::sin(k * (ux + 2 * vy) + 1.0);
    const qreal vein = std::pow(std::abs(std::sin(k * (3 * ux - vy) + 0.3)), 6.0);

    const qreal r = 12 + 34 * band * hue + 10 * vein;
    const qreal g = 2 + 12 * band * (1 - hue) + 10 * vein;
    const qreal b = 44 + 50 * band + 12 * vein;
    return qRgb(qBound(0, int(r), 255), qBound(0, int(g), 255), qBound(0, int(b), 255));
}

void paintBackground(QPainter& p)
{
    const qreal ratio = ratioOf(p);
    const int side = qCeil(200 * ratio);
    QImage image(side, side, QImage::Format_RGB32);
    for (int j = 0; j < side; ++j) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
        for (int i = 0; i < side; ++i)
            line[i] = swirlAt((i + 0.5) / ratio, (j + 0.5) / ratio);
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
    letters.translate((area.width() - depth.x() - bounds.width()) / 2 - bounds.left(),
                      (area.height() - depth.y() - bounds.height()) / 2 - bounds.top());

    // Soft shadow so the letters lift off the swirls.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i)
        p.strokePath(letters.translated(depth + QPointF(2, 2)),
                     QPen(QColor(0, 0, 20, 45), 3 + 3 * i, Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));

    // Extrusion: one layer per device pixel, outlined first so only the silhouette shows.
    const qreal ratio = ratioOf(p);
    const int layers = qCeil(std::max(depth.x(), depth.y()) * ratio);
    const QPen rim(QColor(50, 0, 10), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (int i = layers; i >= 1; --i)
        p.strokePath(letters.translated(depth * i / layers), rim);
    p.setPen(Qt::NoPen);
    for (int i = layers; i >= 1; --i) {
        const qreal t = qreal(i) / layers;
        p.setBrush(mix(QColor(200, 30, 10), QColor(110, 0, 15), t));
        p.drawPath(letters.translated(depth * t));
    }

    const QRectF face = letters.boundingRect();
    QLinearGradient gold(face.topLeft(), face.bottomLeft());
    gold.setColorAt(0.0, QColor(255, 252, 190));
    gold.setColorAt(0.45, QColor(255, 220, 20));
    gold.setColorAt(0.55, QColor(255, 196, 0));
    gold.setColorAt(1.0, QColor(255, 130, 0));
    p.strokePath(letters, QPen(QColor(90, 20, 0), 1.5));
    p.fillPath(letters, gold);

    // Bevel along the inside of each letter: light where it faces up-left, shade opposite.
    p.save();
    p.setClipPath(letters);
    p.strokePath(letters.translated(1.2, 1.2), QPen(QColor(255, 255, 235, 220), 2));
    p.strokePath(letters.translated(-1.2, -1.2), QPen(QColor(170, 70, 0, 170), 2));
    p.restore();
}

} // namespace

platform::Picture redBit0()
{
    static const platform::Picture picture = art("red0.xpm");
    return picture;
}

platform::Picture redBit1()
{
    static const platform::Picture picture = art("red1.xpm");
    return picture;
}

platform::Picture blueBit0()
{
    static const platform::Picture picture = art("blue0.xpm");
    return picture;
}

platform::Picture blueBit1()
{
    static const platform::Picture picture = art("blue1.xpm");
    return picture;
}

platform::Picture redPlain()
{
    static const platform::Picture picture = art("redplain.xpm");
    return picture;
}

platform::Picture bluePlain()
{
    static const platform::Picture picture = art("blueplain.xpm");
    return picture;
}

platform::Picture icon()
{
    static const platform::Picture picture = art("icon.xpm");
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
    static const platform::Picture picture = platform::Picture::drawn(QSize(56, 38), [](QPainter& p) {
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
    static const platform::Picture picture = platform::Picture::drawn(QSize(56, 38), [](QPainter& p) {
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
        platform::Picture::drawn(QSize(200, 200), paintBackground);
    return picture;
}

platform::Picture title()
{
    static const platform::Picture picture = platform::Picture::drawn(QSize(390, 127), paintTitle);
    return picture;
}

} // namespace ui::pictures
