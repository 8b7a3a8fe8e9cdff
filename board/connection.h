// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <chrono>

class QSqlDatabase;

namespace board {

// A PostgreSQL address as libpq reads one (postgres_address.h); anything
// else is an SQLite file.
bool isPostgres(const QString& location);
// The location as safe to print: a PostgreSQL password is left out.
QString displayName(const QString& location);
// A driver's message on one line, for a log line or a health reason.
QString oneLine(QString text);

// Opens `db` (the Qt SQL connection `name`) on `location`: for the writer,
// which checks an SQLite file first (`check`), or for one more reader. False
// with `problem` set when it cannot.
bool openConnection(QSqlDatabase& db, const QString& name, const QString& location, bool check,
                    QString& problem);
// Closes a lost connection and opens it again; the statements prepared on
// it went with it.
bool reopenConnection(QSqlDatabase& db);

// A lost PostgreSQL connection does not come back by itself: it is opened
// again, less often the longer the server stays away (from 1 s, doubling,
// up to 5 s).
class Reconnection {
  public:
    using Clock = std::chrono::steady_clock;
    bool due(Clock::time_point now) const { return now >= m_at; }
    // Tries now; on failure, the next try waits longer.
    bool attempt(QSqlDatabase& db, Clock::time_point now);

  private:
    std::chrono::milliseconds m_backoff{0};
    Clock::time_point m_at{};
};

} // namespace board
