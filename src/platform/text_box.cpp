// SPDX-License-Identifier: MIT
#include "platform/text_box.h"

#include "platform/form.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTextDocumentFragment>

namespace platform {

namespace {

// The application's style, except that a box's panel and frame, drawn with
// antialiased rounded edges at up to a third of a millisecond a time, are
// drawn once per look and size and then copied, as the style itself keeps its
// buttons.
class PanelCache final : public QProxyStyle {
public:
    PanelCache() { setParent(QCoreApplication::instance()); }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if ((element != PE_PanelLineEdit && element != PE_Frame) ||
            !painter->transform().isIdentity() ||
            option->rect.isEmpty()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        const QString key = QStringLiteral("quillorn-panel-%1-%2x%3@%4-%5-%6-%7")
                                .arg(int(element))
                                .arg(option->rect.width())
                                .arg(option->rect.height())
                                .arg(ratio)
                                .arg(uint(option->state))
                                .arg(option->palette.cacheKey())
                                .arg(frame ? frame->lineWidth : -1);
        QPixmap panel;
        if (!QPixmapCache::find(key, &panel)) {
            panel = QPixmap(option->rect.size() * ratio);
            panel.setDevicePixelRatio(ratio);
            panel.fill(Qt::transparent);
            QPainter p(&panel);
            // The option as given, at the pixmap's corner.
            QStyleOptionFrame frameAt;
            QStyleOption plainAt;
            QStyleOption* at = &plainAt;
            if (frame) {
                frameAt = *frame;
                at = &frameAt;
            } else {
                plainAt = *option;
            }
            at->rect.moveTo(0, 0);
            QProxyStyle::drawPrimitive(element, at, &p, widget);
            p.end();
            QPixmapCache::insert(key, panel);
        }
        painter->drawPixmap(option->rect.topLeft(), panel);
    }
};

QStyle* panelCache()
{
    static QPointer<PanelCache> style;
    if (!style)
        style = new PanelCache;
    return style;
}

// A box of several lines whose copies hold plain text only: a code is nothing
// more, and a browser's clipboard refuses Qt's copy of several formats at once.
class PlainBox final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* mime = new QMimeData;
        mime->setText(textCursor().selection().toPlainText());
        return mime;
    }
};

// Made on its window: a box without a parent would lay out its empty document
// in the application's default font, loading a font nothing shows.
QWidget* makeBox(Form& form, bool multiLine)
{
    if (multiLine) {
        auto* box = new PlainBox(form.client());
        box->setStyle(panelCache());
        box->setReadOnly(true);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setFrameShape(QFrame::StyledPanel);
        return box;
    }
    auto* box = new QLineEdit(form.client());
    box->setStyle(panelCache());
    box->setReadOnly(true);
    box->setFrame(true);
    return box;
}

} // namespace

TextBox::TextBox(Form& form, bool multiLine) : Control(form, makeBox(form, multiLine)), m_multiLine(multiLine)
{
}

QString TextBox::text() const
{
    if (m_multiLine)
        return static_cast<QPlainTextEdit*>(m_widget)->toPlainText();
    return static_cast<QLineEdit*>(m_widget)->text();
}

void TextBox::setText(const QString& text)
{
    if (this->text() == text)
        return;
    if (m_multiLine)
        static_cast<QPlainTextEdit*>(m_widget)->setPlainText(text);
    else
        static_cast<QLineEdit*>(m_widget)->setText(text);
}

bool TextBox::enabled() const { return m_widget->isEnabled(); }

void TextBox::setEnabled(bool enabled) { m_widget->setEnabled(enabled); }

void TextBox::applyLook(const Look& look)
{
    Control::applyLook(look);
    QPalette palette = m_widget->palette();
    if (look.background) {
        const QColor c(look.background->r, look.background->g, look.background->b);
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base, c);
    }
    if (look.foreground) {
        const QColor c(look.foreground->r, look.foreground->g, look.foreground->b);
        palette.setColor(QPalette::Active, QPalette::Text, c);
        palette.setColor(QPalette::Inactive, QPalette::Text, c);
        palette.setColor(QPalette::Disabled, QPalette::Text, c.darker(200));
    }
    m_widget->setPalette(palette);
    if (!m_multiLine) {
        Qt::Alignment a = Qt::AlignLeft;
        if (look.align == Align::Center)
            a = Qt::AlignHCenter;
        else if (look.align == Align::Right)
            a = Qt::AlignRight;
        static_cast<QLineEdit*>(m_widget)->setAlignment(a | Qt::AlignVCenter);
    }
}

} // namespace platform
