// SPDX-License-Identifier: MIT
#pragma once

#include "platform/control.h"

#include <QString>

namespace platform {

// Plain text only: a caption such as "Projected Score: < 121" is never markup.
class Label : public Control {
public:
    Label(Form& form, const QString& caption = QString());

    QString caption() const;
    void setCaption(const QString& caption);
    void applyLook(const Look& look) override;

    // A label's text is its name; a name set on it would hide the text from screen
    // readers. Its tool tip describes it.
    void setAccessibleName(const QString&) = delete;
    void nameBy(std::function<QString()>) = delete;
};

} // namespace platform
