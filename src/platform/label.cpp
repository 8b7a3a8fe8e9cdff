// SPDX-License-Identifier: MIT
#include "platform/label.h"

#include "platform/reader_geometry.h"
#include "platform/in_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace platform {

namespace {

// How far a transparent label's glyphs may spill past its place, in pixels.
// Texts laid out to the pixel at one device pixel ratio are a shade wider at
// another, where glyphs drawn without hinting would lose their outer edge.
constexpr int kOverhang = 2;

class LabelWidget final : public QLabel {
  protected:
    void paintEvent(QPaintEvent*) override
    {
        // As QLabel paints plain text, laid out in the place (the contents
        // rectangle), but not clipped to it.
        QPainter painter(this);
        drawFrame(&painter);
        QStyleOption option;
        option.initFrom(this);
        int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextDontClip;
        if (wordWrap()) flags |= Qt::TextWordWrap;
        style()->drawItemText(&painter, contentsRect(), flags, option.palette, isEnabled(), text(),
                              foregroundRole());
    }
};

QLabel* asLabel(QWidget* w) { return static_cast<QLabel*>(w); }

// Words said instead of a caption drawn as a shape, kept on the label.
constexpr const char* kSpokenAs = "quillornSpokenAs";

// A label for a screen reader: static text named by its caption (or by the words
// it stands for), described by its tool tip; not shown while it is empty or out
// of view, so a reader passes over it.
class LabelAccessible final : public QAccessibleWidget {
  public:
    QRect rect() const override { return inScreenPixels(widget(), QAccessibleWidget::rect()); }
    explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QString spoken = widget()->property(kSpokenAs).toString();
        return spoken.isEmpty() ? asLabel(widget())->text() : spoken;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (asLabel(widget())->text().isEmpty() || !inView(widget()))
            state.invisible = state.offscreen = true;
        return state;
    }
};

QAccessibleInterface* labelAccessible(const QString&, QObject* object)
{
    if (auto* label = dynamic_cast<LabelWidget*>(object)) return new LabelAccessible(label);
    return nullptr;
}

} // namespace

Label::Label(Form& form, const QString& caption) : Control(form, new LabelWidget)
{
    static const bool accessible = (QAccessible::installFactory(labelAccessible), true);
    (void)accessible;
    QLabel* label = asLabel(m_widget);
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QString Label::caption() const { return asLabel(m_widget)->text(); }

void Label::setCaption(const QString& caption)
{
    QLabel* label = asLabel(m_widget);
    if (label->text() == caption) return;
    const bool wasEmpty = label->text().isEmpty();
    label->setText(caption);
    if (wasEmpty != caption.isEmpty()) viewMayHaveChanged(m_widget);
}

void Label::speakAs(const QString& words)
{
    m_widget->setProperty(kSpokenAs, words);
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(m_widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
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
