// SPDX-License-Identifier: MIT
#pragma once

#include "platform/look.h"

#include <QMargins>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

class Form;

// What every control on a window has: a place, a visibility and a look.
// Left and Top set at run time are in the window's own scale (pixels or twips);
// design places are always twips.
class Control {
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    QWidget* widget() const { return m_widget; }

    // The control's own Visible setting, whether or not its window is shown.
    bool visible() const;
    void setVisible(bool visible);
    int left() const;
    int top() const;
    void setLeft(int left);
    void setTop(int top);
    void setPlace(int leftTwips, int topTwips, int widthTwips, int heightTwips);
    virtual void applyLook(const Look& look);
    // Puts the control above its siblings.
    void raise();

    // What a screen reader calls a control that shows no text: what it is and its
    // state. The namer runs again whenever the control's picture or place changes.
    void setAccessibleName(const QString& name);
    void nameBy(std::function<QString()> namer);
    QString accessibleName() const;

  protected:
    Control(Form& form, QWidget* widget);
    // Runs the namer after a change of what the control shows.
    void renamed();
    // The widget reaches this far beyond the control's place, which stays as set.
    void setOverhang(const QMargins& overhang);

    QWidget* m_widget;
    int m_unitTwips;
    std::optional<int> m_left;
    std::optional<int> m_top;
    std::function<QString()> m_namer;
    QMargins m_overhang;
};

} // namespace platform
