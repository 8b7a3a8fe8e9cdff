// SPDX-License-Identifier: MIT
#include "platform/button.h"

#include "platform/reader_geometry.h"
#include "platform/device_pixels.h"
#include "platform/form.h"
#include "platform/in_view.h"
#include "platform/key_code.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace platform {

namespace {

// The player's own blue, as on the bit buttons the keys toggle.
QColor focusMark() { return QColor(0, 0, 255); }

} // namespace

class ButtonWidget final : public QPushButton {
  public:
    explicit ButtonWidget(Button& owner) : m_owner(owner) { setAutoDefault(false); }
    const Button& owner() const { return m_owner; }

    std::optional<QColor> face;

  protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        const int code = keyCode(*event);
        // The handler may end the program or destroy nothing; it may disable us.
        QPointer<ButtonWidget> self(this);
        if (code != 0 && m_owner.m_keyPress) m_owner.m_keyPress(code);
        if (!self) return;
        if (key == Qt::Key_Escape) {
            event->ignore(); // the window's cancel button takes it
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            if (isEnabled() && !isHidden()) m_owner.click();
            event->accept();
            return;
        }
        if (code != 0) {
            event->accept();
            return;
        }
        event->ignore();
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        // Space acted on the press already; the release must not click again.
        if (event->key() == Qt::Key_Space) {
            event->accept();
            return;
        }
        QPushButton::keyReleaseEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (face) {
            paintFace(p);
            return;
        }
        QStyleOptionButton option;
        initStyleOption(&option);
        paintCaptioned(p, option);
    }

  private:
    void paintFace(QPainter& p)
    {
        const bool down = isDown();
        // Face, bevel and focus frame lie on whole device pixels: one logical pixel
        // wide at every ratio, and the bevel on the very edge of the button.
        {
            const DevicePixels grid(p);
            const QRect r = grid.rect(QRectF(rect()));
            const int t = grid.line();
            p.fillRect(r, *face);
            // A raised bevel, sunk while pressed.
            const QColor light = face->lighter(160);
            const QColor dark = face->darker(250);
            const QColor& lit = down ? dark : light;
            const QColor& shaded = down ? light : dark;
            p.fillRect(QRect(r.left(), r.top(), r.width(), t), lit);
            p.fillRect(QRect(r.left(), r.top(), t, r.height()), lit);
            p.fillRect(QRect(r.left(), r.bottom() + 1 - t, r.width(), t), shaded);
            p.fillRect(QRect(r.right() + 1 - t, r.top(), t, r.height()), shaded);
        }
        const Picture& picture = m_owner.m_picture;
        if (!picture.isNull()) {
            const QSize s = picture.size();
            const int shift = down ? 1 : 0;
            picture.paint(p, (width() - s.width()) / 2 + shift,
                          (height() - s.height()) / 2 + shift);
        }
        if (hasFocus()) {
            const DevicePixels grid(p);
            const int t = grid.line();
            const QRect frame = grid.rect(QRectF(rect())).adjusted(2 * t, 2 * t, -2 * t, -2 * t);
            // The pen runs down the middle of a band t pixels wide.
            p.setPen(QPen(QColor(255, 255, 160), t, Qt::DotLine, Qt::FlatCap));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(frame).adjusted(t / 2.0, t / 2.0, -t / 2.0, -t / 2.0));
        }
    }

    // The style's own button, with a focus mark of ours: the style may hide its
    // focus frame unless the focus came from the keyboard, and a keyboard player
    // must see where Enter and the bit keys go whatever put the focus there.
    void paintCaptioned(QPainter& p, QStyleOptionButton option)
    {
        option.state &= ~QStyle::State_HasFocus;
        style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
        if (!hasFocus()) return;
        const DevicePixels grid(p);
        const int t = grid.line();
        // A band two logical pixels wide, three in from the edge, inside the bevel.
        const QRect outer = grid.rect(QRectF(rect())).adjusted(3 * t, 3 * t, -3 * t, -3 * t);
        const QRect inner = outer.adjusted(2 * t, 2 * t, -2 * t, -2 * t);
        QRegion band(outer);
        band -= QRegion(inner);
        // On a button too low for the band to pass round its caption, the band
        // gives way to the letters: it never covers one, in any language.
        const QRect contents =
            style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        const QRect letters = style()->itemTextRect(fontMetrics(), contents, Qt::AlignCenter,
                                                    isEnabled(), option.text);
        band -= QRegion(letters.adjusted(-t, 0, t, 0));
        p.setClipRegion(band);
        p.fillRect(outer, focusMark());
    }

    Button& m_owner;
};

namespace {

// A button for a screen reader: its caption or name, a Press, and, for a
// button that stands for something on or off, checkable and checked.
class ButtonAccessible final : public QAccessibleWidget {
  public:
    QRect rect() const override { return inScreenPixels(widget(), QAccessibleWidget::rect()); }
    ButtonAccessible(QWidget* widget, const Button& owner)
        : QAccessibleWidget(widget, QAccessible::Button), m_owner(owner)
    {}

    // Qt 6.4's bridge passes the checked state on, and Orca speaks its changes,
    // only for a check box: a checkable push button reads as a plain one.
    QAccessible::Role role() const override
    {
        return m_owner.checkable() ? QAccessible::CheckBox : QAccessible::Button;
    }
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) text = m_owner.caption();
        return text;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (!inView(widget())) state.invisible = state.offscreen = true;
        state.pressed = static_cast<QAbstractButton*>(widget())->isDown();
        state.checkable = m_owner.checkable();
        state.checked = m_owner.checked();
        return state;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<QAbstractButton*>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }

  private:
    const Button& m_owner;
};

QAccessibleInterface* buttonAccessible(const QString&, QObject* object)
{
    if (auto* widget = dynamic_cast<ButtonWidget*>(object))
        return new ButtonAccessible(widget, widget->owner());
    return nullptr;
}

} // namespace

Button::Button(Form& form, const QString& caption) : Control(form, new ButtonWidget(*this))
{
    static const bool accessible = (QAccessible::installFactory(buttonAccessible), true);
    (void)accessible;
    button()->setText(caption);
    button()->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button(), &QPushButton::clicked, button(), [this] {
        if (m_click) m_click();
    });
}

ButtonWidget* Button::button() const { return static_cast<ButtonWidget*>(m_widget); }

QString Button::caption() const { return button()->text(); }

bool Button::enabled() const { return button()->isEnabled(); }

void Button::setEnabled(bool enabled)
{
    // Qt would hand the focus on to the next live button in the tab chain, where
    // an Enter already typed would click it; the window keeps the focus instead.
    if (!enabled && hasFocus()) button()->clearFocus();
    button()->setEnabled(enabled);
}

void Button::setTabStop(bool tabStop)
{
    button()->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void Button::setFocus()
{
    if (!button()->isEnabled() || button()->isHidden()) return;
    button()->setFocus(Qt::OtherFocusReason);
}

bool Button::hasFocus() const
{
    QWidget* window = button()->window();
    return window && window->focusWidget() == button();
}

void Button::setPictureFace(Rgb face)
{
    button()->face = QColor(face.r, face.g, face.b);
    button()->setText(QString());
}

void Button::setPicture(const Picture& picture)
{
    m_picture = picture;
    button()->update();
    renamed();
    recheck();
}

void Button::checkedBy(std::function<bool()> checked)
{
    m_checked = std::move(checked);
    m_checkedHeard = this->checked();
}

void Button::recheck()
{
    if (!m_checked || m_checked() == m_checkedHeard) return;
    // Only a real change reaches the screen reader, as one state-changed event.
    m_checkedHeard = !m_checkedHeard;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(button(), changed);
    QAccessible::updateAccessibility(&event);
}

void Button::onClick(std::function<void()> handler) { m_click = std::move(handler); }

void Button::onKeyPress(std::function<void(int)> handler) { m_keyPress = std::move(handler); }

void Button::click()
{
    // A player can click neither a disabled nor a hidden button.
    if (button()->isEnabled() && !button()->isHidden()) button()->click();
}

} // namespace platform
