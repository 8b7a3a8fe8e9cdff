// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

namespace board {

struct MailedCode {
    QString name;
    QString code; // as found, its pieces joined
    int line = 0; // where it begins, counted from 1
};

// The codes in saved mails or a plain list, found as the keeper finds them
// (scoring::CodeFinder). Its name is the one before a colon on the same line
// ("Ann: 95x..."), else a short line of its own just above it, else the sender
// of the mail it is in (the "From:" header's display name, or the part of the
// address before "@").
QList<MailedCode> findMailedCodes(const QString& text);

} // namespace board
