// SPDX-License-Identifier: MIT
#pragma once

#include "platform/control.h"

#include <QString>

namespace platform {

// What a screen reader is told as it happens, wherever the focus is: a
// notification, spoken as soon as it shows. Nothing of it is drawn, and it
// takes neither the focus nor a click; a player who sees the window sees all
// it says in the controls themselves.
class Notice : public Control {
  public:
    explicit Notice(Form& form);

    // Tells the reader this text now, even when it is the same as last time.
    void tell(const QString& text);
    // The text told last.
    QString told() const { return m_told; }

  private:
    QString m_told;
};

} // namespace platform
