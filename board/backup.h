// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

namespace board::backup {

// A consistent copy of the database at `location`, taken while servers go on
// writing to it, in `file`: an SQLite file of the board's schema whichever
// database it came from (VACUUM INTO from SQLite; every entry of one
// snapshot from PostgreSQL). The file is checked, synced and then put in
// place whole, so an older backup of that name stays until the new one is
// complete. `entries` is how many it holds.
bool save(const QString& location, const QString& file, std::int64_t& entries, QString& error);

// Every entry of the backup `file`, ids and dates as they were, into the
// database at `location` (SQLite or PostgreSQL), which may be new and must
// hold no entries: a restore never mixes two boards.
bool restore(const QString& file, const QString& location, std::int64_t& entries, QString& error);

} // namespace board::backup
