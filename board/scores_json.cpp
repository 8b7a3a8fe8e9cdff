// SPDX-License-Identifier: MIT
#include "board/scores_json.h"

#include <QLocale>

namespace board {

namespace {

// Writes a page of scores as JSON straight into one byte array, without building a document tree.
// scoresJson() lays out the object and the small append helpers each add one piece at the end of
// the buffer, so the order of calls is the order of the output. Keys come out in alphabetical
// order, in the page and in each entry. The caller's text goes through appendJsonString(), which
// also turns UTF-16 into UTF-8.
char hexDigit(unsigned v) { return char(v < 10 ? '0' + v : 'a' + v - 10); }

void appendEscaped(QByteArray& out, char16_t u)
{
    out += "\\u";
    out += hexDigit(u >> 12 & 0xf);
    out += hexDigit(u >> 8 & 0xf);
    out += hexDigit(u >> 4 & 0xf);
    out += hexDigit(u & 0xf);
}

void appendNumber(QByteArray& out, qint64 n)
{
    // Room for the longest value, 19 digits and a sign; the digits are filled in from the end
    // backwards.
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    const bool negative = n < 0;
    // Negated as unsigned, because the smallest qint64 has no positive counterpart and negating it
    // signed would overflow.
    quint64 v = negative ? 0 - quint64(n) : quint64(n);
    // Runs at least once, so that 0 is written as "0" and not as nothing.
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative) *--p = '-';
    out.append(p, end - p);
}

// Keeps only the last two digits, with a leading zero: 7 gives "07", 123 would give "23".
void appendTwo(QByteArray& out, int v)
{
    out += char('0' + v / 10 % 10);
    out += char('0' + v % 10);
}

void appendDate(QByteArray& out, const QDate& date)
{
    // One conversion from the Julian day for all three fields.
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // Two halves make a four-digit year: 2024 gives "20" and "24", 987 gives "09" and "87".
    appendTwo(out, year / 100);
    appendTwo(out, year % 100);
    out += '-';
    appendTwo(out, month);
    out += '-';
    appendTwo(out, day);
}

// Years outside 0 to 9999 would lose digits or their sign in appendDate(), so they are left to Qt.
bool plainYear(const QDate& date)
{
    return date.isValid() && date.year() >= 0 && date.year() <= 9999;
}

// Qt::ISODate's form, by hand where it is the usual one: Qt's own goes
// through a formatted QString for each field.
void appendPlayed(QByteArray& out, const QDate& played)
{
    out += '"';
    if (plainYear(played))
        appendDate(out, played);
    else
        out += played.toString(Qt::ISODate).toUtf8();
    out += '"';
}

void appendReceived(QByteArray& out, const QDateTime& received)
{
    out += '"';
    // The fixed 'Z' is true only of UTC; times in another zone or offset take Qt's path.
    if (received.timeSpec() == Qt::UTC && plainYear(received.date()) && received.time().isValid()) {
        const QTime t = received.time();
        appendDate(out, received.date());
        out += 'T';
        appendTwo(out, t.hour());
        out += ':';
        appendTwo(out, t.minute());
        out += ':';
        appendTwo(out, t.second());
        out += 'Z';
    } else {
        out += received.toString(Qt::ISODate).toUtf8();
    }
    out += '"';
}

// The key is copied unescaped, so it must be a plain literal without quotes, backslashes or
// control characters.
void appendKey(QByteArray& out, const char* key)
{
    out += '"';
    out += key;
    out += "\":";
}

} // namespace

void appendJsonString(QByteArray& out, QStringView text)
{
    out += '"';
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p != end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                out += char(u);
                continue;
            }
            out += '\\';
            switch (u) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '\b': out += 'b'; break;
            case '\f': out += 'f'; break;
            case '\n': out += 'n'; break;
            case '\r': out += 'r'; break;
            case '\t': out += 't'; break;
            default:
                out += "u00";
                out += hexDigit(u >> 4);
                out += hexDigit(u & 0xf);
            }
        } else if (u < 0x800) {
            // Two bytes: U+00E9 gives c3 a9.
            out += char(0xc0 | u >> 6);
            out += char(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            // Takes the second half of the pair as well, so the loop does not see it again: d83d
            // de00 is U+1F600 and gives f0 9f 98 80.
            const char32_t c = QChar::surrogateToUcs4(u, *p++);
            out += char(0xf0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3f));
            out += char(0x80 | (c >> 6 & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else if (QChar::isSurrogate(u)) {
            // Half a pair has no valid UTF-8 form; the escape keeps the output valid UTF-8 and the
            // unit intact.
            appendEscaped(out, u);
        } else {
            out += char(0xe0 | u >> 12);
            out += char(0x80 | (u >> 6 & 0x3f));
            out += char(0x80 | (u & 0x3f));
        }
    }
    out += '"';
}

// Holds all three fields of the ranking order; the id separates entries equal in score and time.
// Score 4200, 95250 ms and id 17 give "4200-95250-17".
QString cursor(const RankKey& key)
{
    return QStringLiteral("%1-%2-%3").arg(key.score).arg(key.timeMs).arg(key.id);
}

QByteArray scoresJson(const Store::Page& page, int limit, const std::optional<RankKey>& after,
                      const QString& afterText, qint64 offset)
{
    QByteArray out;
    // Only an estimate to spare reallocations; the array still grows when names need more.
    out.reserve(128 + page.entries.size() * 160);
    out += '{';
    if (after) {
        appendKey(out, "after");
        appendJsonString(out, afterText);
        out += ',';
    }
    appendKey(out, "entries");
    out += '[';
    bool first = true;
    for (const RankedEntry& r : page.entries) {
        const Entry& e = r.entry;
        if (!first) out += ',';
        first = false;
        out += '{';
        appendKey(out, "keyboard");
        appendNumber(out, e.keyboard);
        out += ',';
        appendKey(out, "name");
        appendJsonString(out, e.name);
        out += ',';
        appendKey(out, "played");
        appendPlayed(out, e.played);
        out += ',';
        appendKey(out, "rank");
        appendNumber(out, r.rank);
        out += ',';
        appendKey(out, "received");
        appendReceived(out, e.received);
        out += ',';
        appendKey(out, "score");
        appendNumber(out, e.score);
        out += ',';
        appendKey(out, "time");
        // Seconds with the fewest digits that read back as the same double: 95250 ms gives 95.25.
        out += QByteArray::number(static_cast<double>(e.timeMs) / 1000.0, 'g',
                                  QLocale::FloatingPointShortest);
        out += '}';
    }
    out += "],";
    appendKey(out, "limit");
    appendNumber(out, limit);
    // A full page may have more behind it.
    if (limit > 0 && page.entries.size() == limit) {
        // The limit is checked above zero first, since an empty page with limit 0 would match in
        // size and has no last entry.
        const Entry& last = page.entries.back().entry;
        out += ',';
        appendKey(out, "next");
        appendJsonString(out, cursor({last.score, last.timeMs, last.id}));
    }
    // A page has either "after" or "offset", depending on how it was asked for.
    if (!after) {
        out += ',';
        appendKey(out, "offset");
        appendNumber(out, offset);
    }
    out += ',';
    appendKey(out, "total");
    appendNumber(out, page.total);
    out += "}\n";
    return out;
}

} // namespace board
