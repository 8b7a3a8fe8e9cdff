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
    // readers. Its tool tip describes it. An empty label is not read at all.
    void setAccessibleName(const QString&) = delete;
    void nameBy(std::function<QString()>) = delete;
    // For a caption drawn as a shape rather than read as words ("S e c o n d s",
    // a letter a line): what a screen reader says instead ("Seconds").
    void speakAs(const QString& words);
};

} // namespace platform
