// SPDX-License-Identifier: MIT
#include "board/mail_import.h"

#include <QRegularExpression>
#include <QStringList>

namespace board {

namespace {

// Without mail quoting and a quoted-printable soft break.
QString unquote(QString line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == QLatin1Char('>') || line[i].isSpace()))
        ++i;
    line = line.mid(i).trimmed();
    if (line.endsWith(QLatin1Char('='))) line.chop(1);
    return line;
}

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

} // namespace

QList<MailedCode> findMailedCodes(const QString& text)
{
    static const QRegularExpression codeStart(
        QStringLiteral("^(?:([^:]{1,40}):\\s*)?(\\d+x\\d+(?:\\.\\d+)?x[0-9A-F]+)\\s*$"));
    static const QRegularExpression hexLine(QStringLiteral("^[0-9A-F]+$"));
    static const QRegularExpression from(QStringLiteral("^From:\\s*(.*)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression header(QStringLiteral("^[A-Za-z-]+:"));

    QList<MailedCode> found;
    QString sender;
    QString previous; // the line above, when it could be a name
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = unquote(lines[i]);
        if (const auto m = from.match(line); m.hasMatch()) {
            sender = senderName(m.captured(1));
            previous.clear();
            continue;
        }
        const auto m = codeStart.match(line);
        if (!m.hasMatch()) {
            const bool nameLike = !line.isEmpty() && line.size() <= 24 &&
                                  !header.match(line).hasMatch() &&
                                  !line.endsWith(QLatin1Char(':'));
            if (!line.isEmpty()) previous = nameLike ? line : QString();
            continue;
        }
        MailedCode c;
        c.line = static_cast<int>(i + 1);
        c.code = m.captured(2);
        c.name = !m.captured(1).trimmed().isEmpty() ? m.captured(1).trimmed()
                 : !previous.isEmpty()              ? previous
                                                    : sender;
        while (i + 1 < lines.size()) {
            const QString next = unquote(lines[i + 1]);
            if (!hexLine.match(next).hasMatch()) break;
            c.code += next;
            ++i;
        }
        found.append(c);
        previous.clear();
    }
    return found;
}

} // namespace board
