// SPDX-License-Identifier: MIT
#pragma once

#include "board/entry.h"

#include <QList>

#include <cstdint>
#include <optional>

class QSqlDatabase;

// Ranks, totals and deep pages from the counts the schema's triggers keep
// (score_totals, score_seconds), so that none of them counts the table: a sum
// over a few hundred rows and a walk of at most one second's entries.
namespace board::ranking {

// Entries ranked before `key`, or -1 when the database fails.
std::int64_t before(QSqlDatabase& db, const RankKey& key);
// The same for each of `keys`, in one statement.
QList<std::int64_t> before(QSqlDatabase& db, const QList<RankKey>& keys);
std::int64_t total(QSqlDatabase& db);
// Grows with every committed insert, removal or change, by any program.
std::uint64_t changes(QSqlDatabase& db);
// Both at once, or false when the database fails.
bool totalAndChanges(QSqlDatabase& db, std::int64_t& total, std::uint64_t& changes);
// The key of the entry at `offset` (0: the best), if there is one.
std::optional<RankKey> keyAt(QSqlDatabase& db, std::int64_t offset);
// Up to `limit` entries in rank order from `key` on, or strictly after it.
QList<Entry> from(QSqlDatabase& db, const RankKey& key, bool inclusive, int limit);
// The best `limit` entries.
QList<Entry> best(QSqlDatabase& db, int limit);

} // namespace board::ranking
