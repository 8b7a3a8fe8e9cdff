// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace board::testing {

// A fresh, empty database for each test: an SQLite file in a temporary
// folder, or, when QUILLORN_BOARD_POSTGRES names a PostgreSQL server (as
// postgresql://user@/postgres?host=/socket/dir), a new database on it.
class TestDatabase {
  public:
    TestDatabase();
    bool postgres() const { return !m_server.isEmpty(); }
    // A location for Store::open, new on every call.
    QString fresh();
    // Runs one statement straight on the database at `location`.
    static bool exec(const QString& location, const QString& sql);
    // The first column of the first row of a query, as text.
    static QString scalar(const QString& location, const QString& sql);

  private:
    QString m_server;
    QTemporaryDir m_dir;
    int m_count = 0;
};

} // namespace board::testing
