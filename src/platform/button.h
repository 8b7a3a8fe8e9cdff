// SPDX-License-Identifier: MIT
#pragma once

#include "platform/control.h"
#include "platform/picture.h"

#include <QString>

#include <functional>

namespace platform {

class ButtonWidget;

// A command button. Keys reach it while it has the focus: its key-press handler
// runs first with the character code; then Enter clicks it, and Space clicks it
// only if it is still enabled; Escape goes on to the window's cancel button.
class Button : public Control {
  public:
    Button(Form& form, const QString& caption = QString());

    QString caption() const;
    bool enabled() const;
    // A disabled button that held the focus leaves it with its window.
    void setEnabled(bool enabled);
    void setTabStop(bool tabStop);
    // Takes the focus; a disabled or hidden button cannot, and the call does nothing.
    void setFocus();
    bool hasFocus() const;

    // Picture style: the button shows its picture on a face of this colour.
    void setPictureFace(Rgb face);
    Picture picture() const { return m_picture; }
    void setPicture(const Picture& picture);

    // A button that stands for something on or off: a screen reader hears it as
    // checkable, and checked while this says so. Asked again whenever the
    // button's picture changes.
    void checkedBy(std::function<bool()> checked);
    bool checkable() const { return bool(m_checked); }
    bool checked() const { return m_checked && m_checked(); }

    void onClick(std::function<void()> handler);
    void onKeyPress(std::function<void(int)> handler);
    // The Click a player's click raises; nothing when the button is disabled or hidden.
    void click();

  private:
    friend class ButtonWidget;
    ButtonWidget* button() const;
    // Tells a screen reader when the checked state has changed.
    void recheck();
    Picture m_picture;
    std::function<void()> m_click;
    std::function<void(int)> m_keyPress;
    std::function<bool()> m_checked;
    bool m_checkedHeard = false;
};

} // namespace platform
