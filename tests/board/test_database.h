// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

class QSqlDatabase;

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
    // Opens a raw connection to `location` for `use`; false when it cannot.
    static bool withConnection(const QString& location,
                               const std::function<void(QSqlDatabase&)>& use);
    // The tables of schema version 1, where the code was the unique key, as
    // boards wrote them before the game became the key.
    static bool createVersion1(const QString& location);
    // One entry for a consistent `code`, stored as a board of version 1 did.
    static bool insertVersion1(const QString& location, const QString& code, const QString& name);

  private:
    QString m_server;
    QTemporaryDir m_dir;
    int m_count = 0;
};

} // namespace board::testing
