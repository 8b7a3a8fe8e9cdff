// SPDX-License-Identifier: MIT
#include "board/mail_import.h"

#include "scoring/code_finder.h"

#include <QRegularExpression>
#include <QStringList>

namespace board {

namespace {

// Runs saved mail or a plain list through the code finder and gives each code found a player's
// name. findMailedCodes() feeds the finder line by line, then tries the label on the code's own
// line, the line above, and last the mail's sender, which senderName() reduces to a display name
// or the part of the address before the "@". The name can still come out empty.
QString senderName(const QString& header)
{
    static const QRegularExpression angle(QStringLiteral("^(.*?)\\s*<([^>]*)>"));
    QString display = header.trimmed();
    QString address = display;
    if (const auto m = angle.match(display); m.hasMatch()) {
        display = m.captured(1).trimmed();
        address = m.captured(2).trimmed();
    } else if (display.contains(QLatin1Char('@'))) {
        display.clear();
    }
    if (display.size() >= 2 && display.startsWith(QLatin1Char('"')) &&
        display.endsWith(QLatin1Char('"')))
        display = display.mid(1, display.size() - 2).trimmed();
    if (!display.isEmpty()) return display;
    return address.section(QLatin1Char('@'), 0, 0);
}

// A short line of its own that names the player, not a header or a lead-in
// ("here is my code:").
bool nameLike(const QString& line)
{
    // Catches "Subject: hello" as well as a bare "Subject:"; a name without a colon passes if it
    // has at most 24 characters.
    static const QRegularExpression header(QStringLiteral("^[A-Za-z-]+:"));
    return !line.isEmpty() && line.size() <= 24 && !header.match(line).hasMatch() &&
           !line.endsWith(QLatin1Char(':'));
}

} // namespace

QList<MailedCode> findMailedCodes(const QString& text)
{
    // The whole text before the code must be one label: "Ann:" gives "Ann", while "a: b:" does not
    // match.
    static const QRegularExpression labelled(QStringLiteral("^([^:]{1,40}):$"));
    scoring::CodeFinder finder;
    for (const QByteArray& line : text.toUtf8().split('\n'))
        finder.addLine(line);
    // Must follow the last line and come before takeFound().
    finder.finish();
    QList<MailedCode> found;
    for (const scoring::FoundCode& f : finder.takeFound()) {
        MailedCode c;
        c.line = f.line;
        c.code = QString::fromLatin1(f.code);
        const QString above = QString::fromUtf8(f.above);
        if (const auto m = labelled.match(QString::fromUtf8(f.before)); m.hasMatch())
            c.name = m.captured(1).trimmed();
        else if (nameLike(above))
            c.name = above;
        else
            c.name = senderName(QString::fromUtf8(f.sender));
        found.append(c);
    }
    return found;
}

} // namespace board
