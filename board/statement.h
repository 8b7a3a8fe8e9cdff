// SPDX-License-Identifier: MIT
#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QSqlDatabase;

namespace board {

// A statement prepared once per connection and run many times: a prepare
// costs SQLite a parse and PostgreSQL a round trip of its own. A connection
// belongs to one thread, and so does its set of statements. The run is
// finished (its snapshot let go) when the Statement goes.
class Statement {
  public:
    Statement(QSqlDatabase& db, const QString& sql, const QVariantList& values);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_ok; }
    bool next() { return m_ok && m_query->next(); }
    QVariant value(int i) const { return m_query->value(i); }
    // The single number it answers, or -1.
    std::int64_t number() { return next() ? value(0).toLongLong() : -1; }
    QString error() const { return m_query ? m_query->lastError().text() : m_error; }

    // Lets go of this thread's statements, before it closes its connection.
    static void forgetAll();

  private:
    QSqlQuery* m_query = nullptr;
    bool m_ok = false;
    QString m_error;
};

} // namespace board
