// SPDX-License-Identifier: MIT
#include "board/pages.h"

#include <QFile>

namespace board::pages {

namespace {

// Builds the board's pages as complete UTF-8 documents from string templates. Apart from
// styleSheet(), the public functions fill a body and hand it to page(), which puts the shared
// layout around it; submitForm() and refused() both take their form from form(). Text is escaped
// once, where it enters a template, and the finished body then travels on as markup. No state is
// kept between calls.
QString esc(const QString& text) { return text.toHtmlEscaped(); }

// One layout for every page: the title, the two links, and the body.
QByteArray page(const QString& title, const QString& body)
{
    // Only the title is escaped here; the body goes in as markup, so callers must have escaped
    // what they put into it. Both values go into one arg() call, which fills the places in a
    // single pass: a "%1" inside the body stays as it is.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
               "<title>%1</title><link rel=\"stylesheet\" href=\"/style.css\"></head>\n<body>"
               "<h1><span class=\"bits\">1<b>0</b>1<b>1</b></span> Quillorn scoreboard</h1>"
               "<nav><a href=\"/\">Top 50</a><a href=\"/submit\">Submit a code</a></nav>\n"
               "%2\n</body></html>\n")
        .arg(esc(title), body)
        .toUtf8();
}

QString form(const QString& code, const QString& name)
{
    // Takes raw text and escapes it here. toHtmlEscaped() also turns double quotes into entities,
    // which keeps a name such as a"b inside the value attribute.
    return QStringLiteral("<form method=\"post\" action=\"/submit\">"
                          "<label for=\"code\">Validation code</label>"
                          "<textarea id=\"code\" name=\"code\" required spellcheck=\"false\" "
                          "autocomplete=\"off\">%1</textarea>"
                          "<label for=\"name\">Name to show (up to 24 characters)</label>"
                          "<input id=\"name\" name=\"name\" maxlength=\"64\" required value=\"%2\">"
                          "<button type=\"submit\">Submit</button></form>"
                          "<p class=\"small\">Paste the whole code, as the game showed it at the "
                          "end of a game "
                          "of 90 or more won rounds. Line breaks and mail quoting do no harm.</p>")
        .arg(esc(code), esc(name));
}

} // namespace

QByteArray top(const QList<RankedEntry>& entries, int total, bool playLink)
{
    // Stays empty without the link, so both the empty board and the table can append it
    // unconditionally.
    const QString play = playLink ? QStringLiteral("<p class=\"play\"><a href=\"/play/\">Play "
                                                   "Quillorn in your browser</a>, nothing to "
                                                   "install.</p>")
                                  : QString();
    // An empty board gets an invitation in place of a table with no rows; the total is not shown
    // then.
    if (entries.isEmpty())
        return page(QStringLiteral("Quillorn scoreboard"),
                    QStringLiteral("<p class=\"empty\">No scores yet. "
                                   "<a href=\"/submit\">Be the first.</a></p>") +
                        play);
    // Rows keep the order and the ranks they come with. Nothing here sorts or cuts the list, so
    // the caller must pass at most the 50 that the text below the table speaks of.
    QString rows;
    for (const RankedEntry& r : entries) {
        const Entry& e = r.entry;
        // The name fills both %2 places, the title attribute and the cell. In "%6%" the last sign
        // is literal, since no digit follows it: a keyboard value of 80 shows as "80%".
        rows +=
            QStringLiteral("<tr><td class=\"rank\">%1</td><td class=\"name\" title=\"%2\">%2</td>"
                           "<td>%3</td><td>%4</td><td>%5</td><td>%6%</td>"
                           "<td>%7</td><td>%8</td></tr>\n")
                .arg(QString::number(r.rank), esc(e.name), QString::number(e.score),
                     esc(e.timeText), QString::number(e.secondsPerRound(), 'f', 3),
                     QString::number(e.keyboard), e.played.toString(Qt::ISODate),
                     e.received.date().toString(Qt::ISODate));
    }
    // The rows carry players' names, so they are filled in together with the total and the link.
    // With chained arg() calls, a name holding "%2" would be replaced by the next value.
    return page(QStringLiteral("Quillorn scoreboard"),
                QStringLiteral("<div class=\"scroll\"><table>"
                               "<thead><tr><th>#</th><th class=\"name\">Name</th><th>Score</th>"
                               "<th>Time&nbsp;s</th><th>s/round</th><th>Keys</th>"
                               "<th>Played</th><th>Received</th></tr></thead>\n<tbody>%1</tbody>"
                               "</table></div><p class=\"small\">The top 50 of %2 scores.</p>%3")
                    .arg(rows, QString::number(total), play));
}

QByteArray submitForm(const QString& code)
{
    // The code is passed on raw because form() escapes it; escaping it here too would show "&amp;"
    // where "&" was typed.
    return page(QStringLiteral("Submit a code"), form(code, {}));
}

QByteArray accepted(int rank, const Entry& entry)
{
    // Ranks count from 1, so 50 is still in and 51 is out. The limit has to agree with the number
    // of entries shown on the front page.
    const QString where = rank <= 50 ? QStringLiteral("That is in the top 50.")
                                     : QStringLiteral("The top 50 is out of reach this time.");
    return page(QStringLiteral("Score received"),
                QStringLiteral("<div class=\"answer\"><strong>Rank %1</strong><p>%2: %3 rounds "
                               "in %4 seconds. %5</p></div><p><a href=\"/\">See the top 50</a></p>")
                    .arg(QString::number(rank), esc(entry.name), QString::number(entry.score),
                         esc(entry.timeText), where));
}

QByteArray refused(const Refusal& refusal, const QString& code, const QString& name)
{
    // The slug goes into an attribute for programs to read and the message into the text for
    // people. Code and name go to form() unescaped, so the player can correct what was sent
    // instead of typing it again.
    return page(QStringLiteral("Code refused"),
                QStringLiteral("<div class=\"answer refused\"><strong>Refused</strong>"
                               "<p id=\"reason\" data-reason=\"%1\">%2</p></div>%3")
                    .arg(esc(refusal.slug), esc(refusal.message), form(code, name)));
}

QByteArray notFound()
{
    return page(QStringLiteral("Not found"),
                QStringLiteral("<p>There is no such page. <a href=\"/\">The top 50</a></p>"));
}

QByteArray unavailable()
{
    // Fixed text only, so this page can be built while the database is down.
    return page(
        QStringLiteral("Scoreboard unavailable"),
        QStringLiteral("<p class=\"unavailable\">The scoreboard is unavailable just now: "
                       "its database cannot be reached. Please try again in a minute.</p>"));
}

QByteArray styleSheet()
{
    // The ":/" prefix names a Qt resource built into the program, not a file on disk. If it cannot
    // be opened, the result is empty and the caller gets no other sign of it.
    QFile css(QStringLiteral(":/board/style.css"));
    return css.open(QIODevice::ReadOnly) ? css.readAll() : QByteArray();
}

} // namespace board::pages
