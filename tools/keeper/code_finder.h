// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <set>

namespace keeper {

struct FoundCode {
    QByteArray code; // its words joined, without blanks
    int line = 0;    // where it begins, counted from 1
};

// Picks validation codes out of a text fed line by line, such as a mailbox saved
// as text. A code begins with a word of the form 95x300.5x3801...: digits, "x",
// digits and points, "x", and hexadecimal digits. What follows it on its line and
// on the next lines continues it while it holds hexadecimal digits and blanks
// only, as when a mail program wraps the code; anything else ends it. Mail quoting
// ("> ") before a line and a quoted-printable soft break ("=" at its end) are
// undone first. A code met again, as in a reply quoting it, is found once.
class CodeFinder {
  public:
    // One line of the text, without its line break; a trailing "\r" is dropped.
    void addLine(QByteArrayView line);
    // The end of the text: a code still open is complete.
    void finish();
    // The codes found so far, in the order they began; each is handed out once.
    QList<FoundCode> takeFound();

  private:
    void scan(QByteArrayView line, int number);
    void close();

    QByteArray m_softBroken; // a line that ended in a soft break, waiting for the rest
    int m_softBrokenLine = 0;
    int m_lines = 0;
    FoundCode m_open;
    bool m_isOpen = false;
    QList<FoundCode> m_found;
    std::set<QByteArray> m_seen;
};

} // namespace keeper
