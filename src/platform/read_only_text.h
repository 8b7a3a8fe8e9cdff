// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>

namespace platform {

// A text a screen reader reads through, for an accessible object whose text
// it cannot change: the object gives the whole text, this the parts of it.
// Nothing is selected and the caret stays at the start unless the object says
// otherwise; no character has a place on the screen of its own, none carries
// attributes, and there is nothing to scroll.
class ReadOnlyText : public QAccessibleTextInterface {
  public:
    virtual QString wholeText() const = 0;

    QString text(int start, int end) const override { return wholeText().mid(start, end - start); }
    int characterCount() const override { return int(wholeText().size()); }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return QString();
    }
};

} // namespace platform
