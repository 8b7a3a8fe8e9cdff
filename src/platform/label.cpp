#include "platform/label.h"

#include <QLabel>

namespace platform {

namespace {
QLabel* asLabel(QWidget* w) { return static_cast<QLabel*>(w); }
} // namespace

Label::Label(Form& form, const QString& caption) : Control(form, new QLabel)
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
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (look.align == Align::Center)
        horizontal = Qt::AlignHCenter;
    else if (look.align == Align::Right)
        horizontal = Qt::AlignRight;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(look.wordWrap);
}

} // namespace platform
