// SPDX-License-Identifier: MIT
#include "platform/label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

// How far a transparent label's glyphs may spill past its place, in pixels.
// Texts laid out to the pixel at one device pixel ratio are a shade wider at
// another, where glyphs drawn without hinting would lose their outer edge.
constexpr int kOverhang = 2;

// Paints plain text as QLabel does, laid out in the place (the contents
// rectangle), but not clipped to it; and lays it out once, not at every paint,
// since most captions stay while the window around them repaints.
class LabelWidget final : public QLabel {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (frameShape() != QFrame::NoFrame)
            drawFrame(&painter);
        if (text().isEmpty())
            return;
        const QRect r = contentsRect();
        if (!m_layout || m_layoutText != text() || m_layoutRect != r ||
            m_layoutAlignment != alignment() || m_layoutWrap != wordWrap() ||
            m_layoutDirection != layoutDirection() || m_layoutDpi != logicalDpiY())
            layOut(r);
        const QColor ink = palette().color(foregroundRole());
        if (!drawKept(painter, ink))
            drawLines(painter, ink);
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_layout.reset();
        QLabel::changeEvent(event);
    }

private:
    void drawLines(QPainter& painter, const QColor& ink)
    {
        painter.setPen(ink);
        for (int i = 0; i < m_layout->lineCount(); ++i)
            m_layout->lineAt(i).draw(&painter, m_linePositions[std::size_t(i)]);
    }

    // A window that grows or shrinks repaints every label, mostly onto the very
    // pixels it had under it before: blending the same glyphs onto the same
    // backdrop gives the same pixels, so they are kept and copied, and the
    // glyphs are drawn only when the backdrop, the text, its ink or its place
    // on the device changed. Only where the label covers whole device pixels.
    bool drawKept(QPainter& painter, const QColor& ink)
    {
        QPaintEngine* engine = painter.paintEngine();
        QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
        const QTransform transform = painter.deviceTransform();
        if (!target || target->devType() != QInternal::Image ||
            transform.type() > QTransform::TxScale || transform.m11() != transform.m22() ||
            painter.opacity() != 1.0 ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;
        const auto& device = *static_cast<const QImage*>(target);
        const QRectF mapped = transform.mapRect(QRectF(rect()));
        const QRect place = mapped.toRect();
        if (QRectF(place) != mapped || place.isEmpty() || !device.rect().contains(place) ||
            (device.format() != QImage::Format_RGB32 &&
             device.format() != QImage::Format_ARGB32_Premultiplied))
            return false;
        const QTransform local = transform * QTransform::fromTranslate(-place.x(), -place.y());
        const bool same = m_kept.layout == m_layoutGeneration && m_kept.ink == ink &&
                          m_kept.transform == local && m_kept.hints == painter.renderHints() &&
                          m_kept.backdrop.size() == place.size() &&
                          m_kept.backdrop.format() == device.format() &&
                          backdropIs(device, place, m_kept.backdrop);
        if (!same) {
            m_kept.backdrop = device.copy(place);
            m_kept.drawn = m_kept.backdrop.copy();
            // At the device's own ratio, which the glyphs are rasterised for.
            const qreal ratio = device.devicePixelRatio();
            m_kept.drawn.setDevicePixelRatio(ratio);
            QPainter p(&m_kept.drawn);
            p.setRenderHints(painter.renderHints());
            p.setTransform(local * QTransform::fromScale(1 / ratio, 1 / ratio));
            drawLines(p, ink);
            p.end();
            m_kept.drawn.setDevicePixelRatio(transform.m11());
            m_kept.layout = m_layoutGeneration;
            m_kept.ink = ink;
            m_kept.transform = local;
            m_kept.hints = painter.renderHints();
        }
        // The backdrop with the glyphs on it, one to one: a plain copy within the
        // paint's clip, exact even where the backdrop is translucent.
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), m_kept.drawn);
        painter.restore();
        return true;
    }

    static bool backdropIs(const QImage& device, const QRect& place, const QImage& backdrop)
    {
        const std::size_t bytes = std::size_t(place.width()) * 4;
        for (int y = 0; y < place.height(); ++y)
            if (std::memcmp(device.constScanLine(place.y() + y) + std::size_t(place.x()) * 4,
                            backdrop.constScanLine(y), bytes) != 0)
                return false;
        return true;
    }

    struct Kept {
        int layout = -1;
        QColor ink;
        QTransform transform;
        QPainter::RenderHints hints;
        QImage backdrop;
        QImage drawn;
    };

    // The arithmetic of QPainter::drawText for a rectangle, flags and plain text,
    // kept with its layout, so a repaint only draws the laid-out glyphs.
    void layOut(const QRect& r)
    {
        m_layoutText = text();
        m_layoutRect = r;
        m_layoutAlignment = alignment();
        m_layoutWrap = wordWrap();
        m_layoutDirection = layoutDirection();
        m_layoutDpi = logicalDpiY();
        const Qt::Alignment align = QStyle::visualAlignment(m_layoutDirection, m_layoutAlignment);

        QString shown = m_layoutText;
        for (QChar& c : shown) {
            if (c == QLatin1Char('\r') || c == QLatin1Char('\t'))
                c = QLatin1Char(' ');
            else if (c == QLatin1Char('\n'))
                c = QChar::LineSeparator;
        }
        m_layout = std::make_unique<QTextLayout>(shown, font(), this);
        ++m_layoutGeneration;
        QTextOption option;
        option.setTextDirection(m_layoutDirection);
        option.setAlignment(Qt::AlignLeft);
        m_layout->setTextOption(option);
        m_layout->setCacheEnabled(true);

        const qreal lineWidth = m_layoutWrap ? qMax<qreal>(0, r.width()) : 0x01000000;
        const qreal leading = QFontMetricsF(font(), this).leading();
        qreal height = -leading;
        m_layout->beginLayout();
        for (QTextLine line = m_layout->createLine(); line.isValid();
             line = m_layout->createLine()) {
            line.setLineWidth(lineWidth);
            height += leading;
            // Lines on whole pixels.
            height = qCeil(height);
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();
        }
        m_layout->endLayout();

        qreal yoff = 0;
        if (align & Qt::AlignBottom)
            yoff = r.height() - height;
        else if (align & Qt::AlignVCenter)
            yoff = (r.height() - height) / 2;
        m_linePositions.clear();
        for (int i = 0; i < m_layout->lineCount(); ++i) {
            const qreal advance = m_layout->lineAt(i).horizontalAdvance();
            qreal xoff = 0;
            if (align & Qt::AlignRight)
                xoff = r.width() - advance;
            else if (align & Qt::AlignHCenter)
                xoff = (r.width() - advance) / 2;
            m_linePositions.emplace_back(r.x() + xoff, r.y() + yoff);
        }
    }

    std::unique_ptr<QTextLayout> m_layout;
    std::vector<QPointF> m_linePositions;
    int m_layoutGeneration = 0;
    Kept m_kept;
    QString m_layoutText;
    QRect m_layoutRect;
    Qt::Alignment m_layoutAlignment;
    bool m_layoutWrap = false;
    Qt::LayoutDirection m_layoutDirection = Qt::LeftToRight;
    int m_layoutDpi = 0;
};

QLabel* asLabel(QWidget* w) { return static_cast<QLabel*>(w); }

} // namespace

Label::Label(Form& form, const QString& caption) : Control(form, new LabelWidget)
{
    QLabel* label = asLabel(m_widget);
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QString Label::caption() const { return asLabel(m_widget)->text(); }

void Label::setCaption(const QString& caption)
{
    QLabel* label = asLabel(m_widget);
    if (label->text() != caption)
        label->setText(caption);
}

void Label::applyLook(const Look& look)
{
    Control::applyLook(look);
    QLabel* label = asLabel(m_widget);
    QPalette palette = label->palette();
    if (look.foreground) {
        const QColor c(look.foreground->r, look.foreground->g, look.foreground->b);
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::WindowText, c);
    }
    if (look.background)
        palette.setColor(QPalette::Window,
                         QColor(look.background->r, look.background->g, look.background->b));
    label->setPalette(palette);
    label->setAutoFillBackground(look.opaque);
    // An opaque label fills exactly its place; only ink may spill past it.
    const QMargins overhang = look.opaque ? QMargins() : QMargins(kOverhang, 0, kOverhang, 0);
    setOverhang(overhang);
    label->setContentsMargins(overhang);
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (look.align == Align::Center)
        horizontal = Qt::AlignHCenter;
    else if (look.align == Align::Right)
        horizontal = Qt::AlignRight;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(look.wordWrap);
}

} // namespace platform
