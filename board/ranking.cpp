// SPDX-License-Identifier: MIT
#include "board/ranking.h"

#include "board/statement.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace board::ranking {

namespace {

// Answers questions of rank and paging with read-only queries over one order: higher score first,
// then lower time_ms, then lower id. score_totals tallies entries by score and score_seconds by
// score and second, so most entries are counted without visiting their rows in scores. before()
// turns a key into the number of entries ahead of it, keyAt() turns such a number back into a key,
// and from() reads entries onward from a key. The results are right only while both tallies agree
// with scores, and every query must keep the same order.
const QString kColumns = QStringLiteral(
    "id, name, code, score, time_ms, time_text, version, played, keyboard, received");

// std::int64_t is long on some platforms, a type QVariant has no constructor of its own for;
// naming qint64 gives one bound type everywhere.
QVariant big(std::int64_t v) { return QVariant::fromValue<qint64>(v); }

// Cuts off the milliseconds: 95400 gives 95. The queries rely on second * 1000 being the first
// millisecond of that second.
std::int64_t second(std::int64_t timeMs) { return timeMs / 1000; }

// Reads columns by position, so the indexes must follow the order in kColumns; a column added in
// the middle shifts those after it.
Entry entryFrom(const Statement& q)
{
    Entry e;
    e.id = q.value(0).toLongLong();
    e.name = q.value(1).toString();
    e.code = q.value(2).toString();
    e.score = q.value(3).toInt();
    e.timeMs = q.value(4).toLongLong();
    e.timeText = q.value(5).toString();
    e.version = q.value(6).toString();
    e.played = QDate::fromString(q.value(7).toString(), Qt::ISODate);
    e.keyboard = q.value(8).toInt();
    e.received = QDateTime::fromString(q.value(9).toString(), Qt::ISODate);
    return e;
}

// Adds to what the list already holds, which lets from() fill one list from two queries.
void append(Statement&& q, QList<Entry>& out)
{
    while (q.next())
        out.append(entryFrom(q));
}

} // namespace

// The result counts from 0, so the best entry gets 0 and a rank is one more. For score 120, 95400
// ms and id 7 it adds the scores above 120, the seconds below 95 at 120, and the rows from 95000
// to 95400 ms that are earlier than 95400 or have an id below 7. As the range ends at the key's
// own time, the id decides only between equal times.
std::int64_t before(QSqlDatabase& db, const RankKey& key)
{
    // Higher scores, earlier seconds of the same score, then the few entries
    // of the key's own second, counted on the ranking index.
    return Statement(
               db,
               QStringLiteral(
                   "SELECT (SELECT COALESCE(SUM(n), 0) FROM score_totals WHERE score > ?)"
                   " + (SELECT COALESCE(SUM(n), 0) FROM score_seconds WHERE score = ? AND second < ?)"
                   " + (SELECT COUNT(*) FROM scores WHERE score = ? AND time_ms BETWEEN ? AND ?"
                   " AND (time_ms < ? OR id < ?))"),
               {key.score, key.score, big(second(key.timeMs)), key.score,
                big(second(key.timeMs) * 1000), big(key.timeMs), big(key.timeMs), big(key.id)})
        .number();
}

QList<std::int64_t> before(QSqlDatabase& db, const QList<RankKey>& keys)
{
    // The same sums, for many keys in one statement: one round trip.
    QStringList rows;
    QVariantList values;
    for (const RankKey& key : keys) {
        // Placeholders in a VALUES list have no column to take a type from, and PostgreSQL would
        // read them as text; the casts make the comparisons numeric.
        rows << QStringLiteral("(CAST(? AS INTEGER), CAST(? AS BIGINT), CAST(? AS BIGINT),"
                               " CAST(? AS BIGINT), CAST(? AS INTEGER))");
        // The fifth value is the row's number from 1, taken after the row was added. It ties each
        // answer to its key, since SQL promises no row order without ORDER BY.
        values << key.score << big(second(key.timeMs)) << big(key.timeMs) << big(key.id)
               << int(rows.size());
    }
    // One place for each key, in the order given; -1 remains where no answer came back.
    QList<std::int64_t> out(keys.size(), -1);
    // A VALUES list with no rows is not valid SQL, so the query must not be reached without keys.
    if (keys.isEmpty()) return out;
    Statement q(
        db,
        QStringLiteral("SELECT v.column5,"
                       " (SELECT COALESCE(SUM(n), 0) FROM score_totals WHERE score > v.column1)"
                       " + (SELECT COALESCE(SUM(n), 0) FROM score_seconds"
                       " WHERE score = v.column1 AND second < v.column2)"
                       " + (SELECT COUNT(*) FROM scores WHERE score = v.column1"
                       " AND time_ms BETWEEN v.column2 * 1000 AND v.column3"
                       " AND (time_ms < v.column3 OR id < v.column4))"
                       " FROM (VALUES %1) AS v")
            .arg(rows.join(QStringLiteral(", "))),
        values);
    while (q.next()) {
        const qsizetype row = q.value(0).toLongLong() - 1;
        if (row >= 0 && row < out.size()) out[row] = q.value(1).toLongLong();
    }
    return out;
}

std::int64_t total(QSqlDatabase& db)
{
    // Adds the tallies up instead of counting scores. SUM over no rows is NULL, which COALESCE
    // turns into 0.
    return Statement(db, QStringLiteral("SELECT COALESCE(SUM(n), 0) FROM score_totals"), {})
        .number();
}

std::uint64_t changes(QSqlDatabase& db)
{
    return static_cast<std::uint64_t>(
        Statement(db, QStringLiteral("SELECT COALESCE(SUM(changes), 0) FROM score_totals"), {})
            .number());
}

bool totalAndChanges(QSqlDatabase& db, std::int64_t& total, std::uint64_t& changes)
{
    // One statement reads both sums, so they belong to the same state of the table; two separate
    // queries could have a write between them. On false the outputs are left as they were.
    Statement q(
        db,
        QStringLiteral("SELECT COALESCE(SUM(n), 0), COALESCE(SUM(changes), 0) FROM score_totals"),
        {});
    if (!q.next()) return false;
    total = q.value(0).toLongLong();
    changes = q.value(1).toULongLong();
    return true;
}

// The offset counts from 0. With 3 entries at score 120 and 5 at 119, offset 4 passes the first 3
// and leaves 1 within 119. If second 80 there holds 1 entry and second 90 holds 4, it passes that
// one too and takes the first entry from 90000 ms on.
std::optional<RankKey> keyAt(QSqlDatabase& db, std::int64_t offset)
{
    if (offset < 0) return std::nullopt;
    // The score that holds the offset, then its second, then a short walk.
    std::int64_t left = offset;
    std::optional<int> score;
    {
        Statement q(
            db, QStringLiteral("SELECT score, n FROM score_totals WHERE n > 0 ORDER BY score DESC"),
            {});
        // The score is tested before next(), so the walk ends without fetching a row it does not
        // need.
        while (!score && q.next()) {
            const std::int64_t n = q.value(1).toLongLong();
            if (left < n)
                score = q.value(0).toInt();
            else
                left -= n;
        }
    }
    // The offset lies at or past the end of the board.
    if (!score) return std::nullopt;
    std::optional<std::int64_t> sec;
    {
        Statement s(db,
                    QStringLiteral("SELECT second, n FROM score_seconds WHERE score = ? AND n > 0"
                                   " ORDER BY second"),
                    {*score});
        while (!sec && s.next()) {
            const std::int64_t n = s.value(1).toLongLong();
            if (left < n)
                sec = s.value(0).toLongLong();
            else
                left -= n;
        }
    }
    if (!sec) return std::nullopt;
    // What is left is smaller than the second's tally, so the query needs no upper bound on time
    // to stay within that second.
    Statement e(db,
                QStringLiteral("SELECT time_ms, id FROM scores WHERE score = ? AND time_ms >= ?"
                               " ORDER BY time_ms, id LIMIT 1 OFFSET ?"),
                {*score, big(*sec * 1000), big(left)});
    if (!e.next()) return std::nullopt;
    return RankKey{*score, e.value(0).toLongLong(), e.value(1).toLongLong()};
}

QList<Entry> from(QSqlDatabase& db, const RankKey& key, bool inclusive, int limit)
{
    QList<Entry> out;
    // Must come before the queries: SQLite takes a negative LIMIT as no limit at all, and
    // PostgreSQL rejects it.
    if (limit <= 0) return out;
    // The rest of the key's score, then the lower scores: two walks of the
    // ranking index, each from where it starts.
    append(Statement(db,
                     QStringLiteral("SELECT %1 FROM scores WHERE score = ?"
                                    " AND time_ms >= ? AND (time_ms > ? OR id %2 ?)"
                                    " ORDER BY time_ms, id LIMIT ?")
                         .arg(kColumns, inclusive ? QStringLiteral(">=") : QStringLiteral(">")),
                     {key.score, big(key.timeMs), big(key.timeMs), big(key.id), limit}),
           out);
    if (out.size() >= limit) return out;
    // Asks only for what is missing: with a limit of 50 and 20 entries found above, 30. These
    // scores are all lower, so appending them keeps the order.
    append(Statement(db,
                     QStringLiteral("SELECT %1 FROM scores WHERE score < ?"
                                    " ORDER BY score DESC, time_ms, id LIMIT ?")
                         .arg(kColumns),
                     {key.score, int(limit - out.size())}),
           out);
    return out;
}

QList<Entry> best(QSqlDatabase& db, int limit)
{
    QList<Entry> out;
    append(
        Statement(db,
                  QStringLiteral("SELECT %1 FROM scores ORDER BY score DESC, time_ms, id LIMIT ?")
                      .arg(kColumns),
                  {limit}),
        out);
    return out;
}

} // namespace board::ranking
