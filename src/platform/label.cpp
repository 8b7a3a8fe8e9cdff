// SPDX-License-Identifier: MIT
#include "platform/label.h"

#include "platform/kept_pixels.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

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
        // Most captions stay while the window around them repaints.
        const QRgba64 inkValue = ink.rgba64();
        QByteArray key(reinterpret_cast<const char*>(&inkValue), sizeof inkValue);
        key.append(reinterpret_cast<const char*>(&m_layoutGeneration), sizeof m_layoutGeneration);
        if (!m_kept.paint(painter, *this, key, [&](QPainter& p) { drawLines(p, ink); }))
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
    KeptPixels m_kept;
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
