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
};

} // namespace platform
