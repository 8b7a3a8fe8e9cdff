// SPDX-License-Identifier: MIT
#include "test_database.h"

#include "scoring/validation_code.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>

namespace board::testing {

namespace {

// A raw connection, as a keeper's own SQL client would make it.
QSqlDatabase connect(const QString& location, const QString& name)
{
    // The connection is only described here; the caller opens it. A location without the
    // PostgreSQL scheme is taken as an SQLite file path.
    if (!location.startsWith(QLatin1String("postgresql://"))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(location);
        return db;
    }
    const QUrl url(location);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(QUrlQuery(url).queryItemValue(QStringLiteral("host")));
    db.setUserName(url.userName());
    db.setDatabaseName(url.path().mid(1));
    return db;
}

} // namespace

// Read once, so one object stays with the same kind of database for its whole life.
TestDatabase::TestDatabase() : m_server(qEnvironmentVariable("QUILLORN_BOARD_POSTGRES")) {}

QString TestDatabase::fresh()
{
    ++m_count;
    // Only a path: SQLite creates the file when it is first opened.
    if (!postgres()) return m_dir.filePath(QStringLiteral("board-%1.sqlite").arg(m_count));
    // The process number keeps test programs that share a server apart: the second database of
    // process 4711 is board_4711_2.
    const QString name =
        QStringLiteral("board_%1_%2").arg(QCoreApplication::applicationPid()).arg(m_count);
    if (!exec(m_server, QStringLiteral("CREATE DATABASE %1").arg(name)))
        std::fprintf(stderr, "cannot create the database %s\n", qPrintable(name));
    // Changing only the path keeps the user and the host query of the server's own location.
    QUrl url(m_server);
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}

bool TestDatabase::exec(const QString& location, const QString& sql)
{
    // Rests on scalar giving a null string on failure and a string that is not null when a
    // statement succeeds without a row, as CREATE TABLE does.
    return !scalar(location, sql).isNull();
}

QString TestDatabase::scalar(const QString& location, const QString& sql)
{
    const QString connection = QStringLiteral("test-raw");
    QString value;
    {
        // The inner block ends the query and the database handle before removeDatabase; Qt warns
        // of a connection still in use if any handle outlives it.
        QSqlDatabase db = connect(location, connection);
        if (db.open()) {
            QSqlQuery q(db);
            const bool ok = q.exec(sql);
            if (ok)
                value = q.next() ? q.value(0).toString() : QStringLiteral("");
            else
                std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        } else {
            std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(location),
                         qPrintable(db.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return value;
}

bool TestDatabase::withConnection(const QString& location,
                                  const std::function<void(QSqlDatabase&)>& use)
{
    // A name of its own, so `use` may call exec or scalar, which have theirs, while this
    // connection is open. Calling withConnection again inside `use` would take over the same name.
    const QString connection = QStringLiteral("test-use");
    bool opened = false;
    {
        QSqlDatabase db = connect(location, connection);
        // `use` runs only on an open connection, and must keep no copy of the handle, since the
        // connection is removed right after.
        if ((opened = db.open())) use(db);
    }
    QSqlDatabase::removeDatabase(connection);
    return opened;
}

bool TestDatabase::createVersion1(const QString& location)
{
    const bool postgres = location.startsWith(QLatin1String("postgresql://"));
    // The two databases differ here only in how they number rows by themselves.
    const QString id = postgres ? QStringLiteral("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY")
                                : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    // WAL, as a board leaves every file it opens.
    if (!postgres && scalar(location, QStringLiteral("PRAGMA journal_mode=WAL")) != "wal")
        return false;
    // The order matters: the index needs its table, and the version row needs schema_version.
    for (const QString& sql : {
             QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
             QStringLiteral("CREATE TABLE scores (id %1, code TEXT NOT NULL UNIQUE,"
                            " name TEXT NOT NULL, score INTEGER NOT NULL, time_ms BIGINT NOT NULL,"
                            " time_text TEXT NOT NULL, version TEXT NOT NULL, played TEXT NOT NULL,"
                            " keyboard INTEGER NOT NULL, received TEXT NOT NULL)")
                 .arg(id),
             QStringLiteral("CREATE INDEX scores_rank ON scores (score DESC, time_ms ASC, id ASC)"),
             QStringLiteral("INSERT INTO schema_version (version) VALUES (1)"),
         })
        if (!exec(location, sql)) return false;
    return true;
}

bool TestDatabase::insertVersion1(const QString& location, const QString& code, const QString& name)
{
    // The columns are filled from the decoded code, so the row cannot disagree with it; a code
    // that does not decode is refused before anything is written.
    const scoring::Decoded d = scoring::decode(QStringView(code));
    if (!d.ok()) return false;
    const scoring::Record& r = d.record;
    // Whole seconds and fraction are taken apart as text, which avoids rounding. "300.5" gives 300
    // * 1000 plus "5" padded to "500", so 300500 ms; without a point the fraction becomes "000".
    const QString fraction = r.timeText.section(QLatin1Char('.'), 1, 1);
    const qint64 ms = r.timeText.section(QLatin1Char('.'), 0, 0).toLongLong() * 1000 +
                      fraction.leftJustified(3, QLatin1Char('0')).toInt();
    // arg with several strings fills all places in one pass, so a "%3" inside a name is not taken
    // for a place. The time of receipt is fixed, which keeps rows the same from run to run.
    return exec(location,
                QStringLiteral("INSERT INTO scores (code, name, score, time_ms, time_text, version,"
                               " played, keyboard, received) VALUES ('%1', '%2', %3, %4, '%5',"
                               " '%6', '%7', %8, '2026-12-20T10:00:00.000Z')")
                    .arg(code, name, QString::number(r.score), QString::number(ms), r.timeText,
                         r.version, r.played.toString(Qt::ISODate),
                         QString::number(r.keyboardShare)));
}

} // namespace board::testing
