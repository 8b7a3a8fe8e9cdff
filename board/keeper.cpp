// SPDX-License-Identifier: MIT
#include "board/keeper.h"

#include "board/mail_import.h"
#include "board/store.h"

namespace board::keeper {

namespace {

// Carries out the keeper's commands on the store and reports them as text. add() and import() both
// pass through admit(), which judges a code, stores it and words the outcome; list() and
// exportCsv() both walk the ranking through forEachEntry(), which fetches this many entries at a
// time. Output goes to the two streams of the context, and the commands return 0 for success and 1
// for failure.
constexpr int kChunk = 1000;

// The same rules as a submission over the web, but no address to limit.
bool admit(Context& c, const QString& name, const QString& code, QString& result)
{
    const Judgement j = judge(code, name, c.today, c.limits);
    if (!j.accepted) {
        result = QStringLiteral("refused: %1: %2").arg(j.refusal.slug, j.refusal.message);
        return false;
    }
    const Store::AddResult r = c.store.add(j.entry);
    switch (r.outcome) {
    case Store::Outcome::Added:
        // The arg() overload with several strings fills the markers in one pass, so a player's
        // name containing "%4" is not itself filled in.
        result = QStringLiteral("added #%1 at rank %2: %3, %4 in %5 s")
                     .arg(QString::number(r.id), QString::number(r.rank), j.entry.name,
                          QString::number(j.entry.score), j.entry.timeText);
        return true;
    case Store::Outcome::Duplicate:
        result = QStringLiteral("refused: duplicate: this game is on the board already");
        return false;
    case Store::Outcome::Failed: break;
    }
    result = QStringLiteral("failed: %1").arg(r.error);
    return false;
}

// Page by page after the last one seen, so that an entry removed meanwhile
// neither repeats nor skips another.
template <typename Each> void forEachEntry(Store& store, Each each)
{
    Store::Page chunk = store.page(0, kChunk);
    while (!chunk.entries.isEmpty()) {
        for (const RankedEntry& r : chunk.entries)
            each(r);
        // A short page is the last one: 2500 entries come as 1000, 1000 and 500. With exactly 2000
        // a third, empty page ends the loop.
        if (chunk.entries.size() < kChunk) break;
        const Entry& last = chunk.entries.back().entry;
        // The key holds the last entry's place by value, so it still works if that entry is
        // removed before the next page is read.
        chunk = store.pageAfter({last.score, last.timeMs, last.id}, kChunk);
    }
}

// A cell as a spreadsheet reads it: quoted, and a leading = + - @ defused so
// that a player's name is never run as a formula.
QString csvCell(QString text)
{
    // "=1+1" becomes "'=1+1", which a spreadsheet shows as text. Quotes inside the text are
    // doubled next, as CSV asks.
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
        text.prepend(QLatin1Char('\''));
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

int add(Context& c, const QString& name, const QString& code)
{
    QString result;
    const bool ok = admit(c, name, code, result);
    (ok ? c.out : c.err) << result << Qt::endl;
    return ok ? 0 : 1;
}

int import(Context& c, const QString& text)
{
    const QList<MailedCode> codes = findMailedCodes(text);
    if (codes.isEmpty()) {
        c.err << "no codes found" << Qt::endl;
        return 1;
    }
    int refused = 0;
    for (const MailedCode& m : codes) {
        QString result;
        // One refusal does not stop the import. A failure of the store counts as refused too,
        // since admit() returns false for both.
        if (!admit(c, m.name, m.code, result)) ++refused;
        c.out << "line " << m.line << ", "
              << (m.name.isEmpty() ? QStringLiteral("(no name)") : m.name) << ": " << result
              << Qt::endl;
    }
    // The summary goes to the error stream, so standard output holds only the lines for the codes.
    c.err << codes.size() - refused << " added, " << refused << " refused" << Qt::endl;
    return refused == 0 ? 0 : 1;
}

int list(Context& c)
{
    // These widths must stay equal to those of the rows below, or the columns drift apart. The
    // name comes last because its length is not bounded here.
    c.out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8  %9")
                 .arg(QStringLiteral("rank"), 5)
                 .arg(QStringLiteral("id"), 6)
                 .arg(QStringLiteral("score"), 6)
                 .arg(QStringLiteral("time"), 10)
                 .arg(QStringLiteral("s/round"), 8)
                 .arg(QStringLiteral("keys"), 5)
                 .arg(QStringLiteral("played"), 10)
                 .arg(QStringLiteral("received"), 10)
                 .arg(QStringLiteral("name"))
          << Qt::endl;
    forEachEntry(c.store, [&](const RankedEntry& r) {
        const Entry& e = r.entry;
        c.out << QString::number(r.rank).rightJustified(5) << ' '
              << QString::number(e.id).rightJustified(6) << ' '
              << QString::number(e.score).rightJustified(6) << ' ' << e.timeText.rightJustified(10)
              << ' ' << QString::number(e.secondsPerRound(), 'f', 3).rightJustified(8) << ' '
              << (QString::number(e.keyboard) + QLatin1Char('%')).rightJustified(5) << ' '
              << e.played.toString(Qt::ISODate) << ' ' << e.received.date().toString(Qt::ISODate)
              << "  " << e.name << Qt::endl;
    });
    return 0;
}

int remove(Context& c, std::int64_t id)
{
    if (!c.store.remove(id)) {
        c.err << "no entry #" << id << Qt::endl;
        return 1;
    }
    c.out << "removed #" << id << Qt::endl;
    return 0;
}

int exportCsv(Context& c)
{
    c.out << "rank,id,name,score,time,seconds_per_round,keyboard,played,received,version,code\r\n";
    forEachEntry(c.store, [&](const RankedEntry& r) {
        const Entry& e = r.entry;
        // Name and version are quoted through csvCell(); the code goes out bare, as an Entry keeps
        // it without blanks or line breaks.
        c.out << r.rank << ',' << e.id << ',' << csvCell(e.name) << ',' << e.score << ','
              << e.timeText << ',' << QString::number(e.secondsPerRound(), 'f', 3) << ','
              << e.keyboard << ',' << e.played.toString(Qt::ISODate) << ','
              << e.received.toString(Qt::ISODateWithMs) << ',' << csvCell(e.version) << ','
              << e.code << "\r\n";
    });
    // The rows end in a plain "\r\n", not Qt::endl, so what the stream has buffered is pushed out
    // here.
    c.out.flush();
    return 0;
}

} // namespace board::keeper
