// SPDX-License-Identifier: MIT
#pragma once

#include "platform/control.h"

#include <QString>
#include <QStringList>

namespace platform {

// What part of a window's line drawing plots, told to a screen reader: a
// control over the drawing that shows nothing of its own (the lines are the
// window's), with a name, a description of what it shows, and its values as a
// text of one line each, which a reader reads line by line.
class Chart : public Control {
  public:
    explicit Chart(Form& form);

    QString description() const;
    void setDescription(const QString& description);
    QStringList values() const { return m_values; }
    void setValues(const QStringList& values);

  private:
    QStringList m_values;
};

} // namespace platform
