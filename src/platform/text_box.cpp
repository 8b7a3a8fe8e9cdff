// SPDX-License-Identifier: MIT
#include "platform/text_box.h"

#include "platform/reader_geometry.h"
#include "platform/form.h"
#include "platform/in_view.h"
#include "platform/read_only_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
            !painter->transform().isIdentity() || option->rect.isEmpty()) {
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
    if (!style) style = new PanelCache;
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

// Marks the game's boxes for the accessibility factory below.
constexpr const char* kTextBox = "quillornTextBox";

// A box for a screen reader: read-only text it can read and select, named as
// the game names it, not shown while the box lies out of view.
class TextBoxAccessible final : public QAccessibleWidget, public ReadOnlyText {
  public:
    QRect rect() const override { return inScreenPixels(widget(), QAccessibleWidget::rect()); }
    explicit TextBoxAccessible(QWidget* box)
        : QAccessibleWidget(box, QAccessible::EditableText), m_line(qobject_cast<QLineEdit*>(box)),
          m_plain(qobject_cast<QPlainTextEdit*>(box))
    {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // The text is the box's; its viewport and scroll bars are no part of it.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (!inView(widget())) state.invisible = state.offscreen = true;
        state.readOnly = true;
        state.selectableText = true;
        state.multiLine = m_plain != nullptr;
        return state;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return wholeText();
        return QAccessibleWidget::text(t);
    }
    using ReadOnlyText::text;

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index != 0) return;
        if (m_line && m_line->hasSelectedText()) {
            *start = m_line->selectionStart();
            *end = *start + int(m_line->selectedText().size());
        } else if (m_plain && m_plain->textCursor().hasSelection()) {
            *start = m_plain->textCursor().selectionStart();
            *end = m_plain->textCursor().selectionEnd();
        }
    }
    int selectionCount() const override
    {
        int start = 0, end = 0;
        selection(0, &start, &end);
        return start == end ? 0 : 1;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { setSelection(0, cursorPosition(), cursorPosition()); }
    void setSelection(int, int start, int end) override
    {
        if (m_line) {
            m_line->setSelection(start, end - start);
        } else if (m_plain) {
            QTextCursor cursor = m_plain->textCursor();
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            m_plain->setTextCursor(cursor);
        }
    }
    int cursorPosition() const override
    {
        return m_line ? m_line->cursorPosition() : m_plain ? m_plain->textCursor().position() : 0;
    }
    void setCursorPosition(int position) override { setSelection(0, position, position); }
    QString wholeText() const override
    {
        return m_line ? m_line->text() : m_plain ? m_plain->toPlainText() : QString();
    }

  private:
    QLineEdit* m_line;
    QPlainTextEdit* m_plain;
};

QAccessibleInterface* textBoxAccessible(const QString&, QObject* object)
{
    if (object && object->isWidgetType() && object->property(kTextBox).toBool())
        return new TextBoxAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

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
        box->setProperty(kTextBox, true);
        return box;
    }
    auto* box = new QLineEdit(form.client());
    box->setStyle(panelCache());
    box->setReadOnly(true);
    box->setFrame(true);
    box->setProperty(kTextBox, true);
    return box;
}

} // namespace

TextBox::TextBox(Form& form, bool multiLine)
    : Control(form, makeBox(form, multiLine)), m_multiLine(multiLine)
{
    static const bool accessible = (QAccessible::installFactory(textBoxAccessible), true);
    (void)accessible;
    // A one-line box is asked for while Qt makes it, before it is marked ours, and
    // Qt's own answer is kept: forget it, so the factory above answers from now on.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(m_widget);
    if (face && !dynamic_cast<TextBoxAccessible*>(face)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
        QAccessible::queryAccessibleInterface(m_widget);
    }
}

QString TextBox::text() const
{
    if (m_multiLine) return static_cast<QPlainTextEdit*>(m_widget)->toPlainText();
    return static_cast<QLineEdit*>(m_widget)->text();
}

void TextBox::setText(const QString& text)
{
    if (this->text() == text) return;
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
