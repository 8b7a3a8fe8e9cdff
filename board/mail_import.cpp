// SPDX-License-Identifier: MIT
#include "board/mail_import.h"

// GMime (on GLib) before Qt, whose "signals" keyword would clash with GLib's headers.
#include <gmime/gmime.h>

#include "scoring/code_finder.h"

#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <mutex>

namespace board {

namespace {

// The name in a From: header, as GMime reads the address (quoted names,
// comments, RFC 2047 encoded words in any charset, folded lines); without a
// name, the part of the address before "@".
QString senderName(const QByteArray& header)
{
    static std::once_flag initialised;
    std::call_once(initialised, g_mime_init);
    const std::unique_ptr<InternetAddressList, decltype(&g_object_unref)> list(
        internet_address_list_parse(nullptr, header.constData()), g_object_unref);
    if (!list || internet_address_list_length(list.get()) == 0) return {};
    InternetAddress* first = internet_address_list_get_address(list.get(), 0);
    const QString name = QString::fromUtf8(internet_address_get_name(first)).trimmed();
    if (!name.isEmpty() || !INTERNET_ADDRESS_IS_MAILBOX(first)) return name;
    const QString address =
        QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(first)));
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
    static const QRegularExpression labelled(QStringLiteral("^([^:]{1,40}):$"));
    scoring::CodeFinder finder;
    for (const QByteArray& line : text.toUtf8().split('\n'))
        finder.addLine(line);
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
            c.name = senderName(f.sender);
        found.append(c);
    }
    return found;
}

} // namespace board
