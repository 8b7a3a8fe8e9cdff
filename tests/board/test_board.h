// SPDX-License-Identifier: MIT
#pragma once

#include "code_maker.h"
#include "http_client.h"
#include "running_board.h"
#include "test_database.h"

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

#include <string>

namespace board::testing {

// The real board as the suites that talk to it over HTTP start it: for one
// test, on a fresh database of the suite's TestDatabase (SQLite, or
// PostgreSQL under with_postgres.sh), with what a test adds to its options.
// It stops when it goes out of scope.
class TestBoard : public RunningBoard {
  public:
    explicit TestBoard(TestDatabase& databases) : m_databases(databases) {}
    // On a fresh database; false, with what the board said on standard
    // error, when it does not start.
    bool start(const QStringList& options = {});
    // On `database`, which other boards or the test may use too.
    bool startOn(const QString& database, const QStringList& options = {});
    const QString& database() const { return m_database; }

    // GET `path` on a connection of its own: the raw answer.
    QByteArray get(const QByteArray& path) const;

  private:
    TestDatabase& m_databases;
    QString m_database;
};

// A board's options that take any number of submissions from one address.
QStringList anyRate();

// A game played today, of `score` rounds in `time` seconds.
Played today(int score = 95, const QString& time = QStringLiteral("300.5"));
// A submission to /api/submit.
std::string apiBody(const QString& name, const QString& code);
// An answer's body as JSON, and as text.
QJsonObject jsonOf(const HttpResult& r);
QString textOf(const HttpResult& r);

// The status of a raw answer (0 for none) and its body.
int statusOf(const QByteArray& answer);
QByteArray bodyOf(const QByteArray& answer);

// Every answer, whatever it is, carries the board's protective headers.
bool hardened(const QByteArray& rawHead);
bool hardened(const HttpHeaders& headers);

} // namespace board::testing
