// SPDX-License-Identifier: MIT
#pragma once

#include "platform/control.h"

#include <QString>

namespace platform {

// A box whose text the player can select and copy, but not edit.
class TextBox : public Control {
  public:
    TextBox(Form& form, bool multiLine);

    QString text() const;
    void setText(const QString& text);
    bool enabled() const;
    void setEnabled(bool enabled);
    void applyLook(const Look& look) override;

  private:
    bool m_multiLine;
};

} // namespace platform
