// SPDX-License-Identifier: MIT
#include "board/connection.h"

#include "board/postgres_address.h"
#include "board/statement.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace board {

namespace {

// How long a connection waits for an SQLite file another one holds.
constexpr int kBusyTimeoutMs = 5000;

bool configureSqlite(QSqlDatabase& db, const QString& location, QString& error)
{
    // SQLite counts every allocation under one lock for the whole process;
    // with several readers fetching rows, that lock was a third of their time.
    // It only takes the setting before its first connection.
    static std::once_flag quiet;
    std::call_once(quiet, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    const QFileInfo file(location);
    if (!QDir().mkpath(file.absolutePath())) {
        error = QStringLiteral("cannot create the folder %1").arg(file.absolutePath());
        return false;
    }
    db.setDatabaseName(file.absoluteFilePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    return true;
}

// Every page read once: a file with garbage in it fails here, before it
// could be served as an empty board.
bool intact(QSqlDatabase& db, QString& error)
{
    QSqlQuery q(db);
    const bool ran = q.exec(QStringLiteral("PRAGMA quick_check")) && q.next();
    if (ran && q.value(0).toString() == QLatin1String("ok")) return true;
    // SQLITE_CORRUPT and SQLITE_NOTADB are damage; anything else (a file
    // it may not write, say) is said as it is.
    const int code = q.lastError().nativeErrorCode().toInt() & 0xff;
    if (!ran && code != 11 && code != 26) {
        error = oneLine(q.lastError().text());
        return false;
    }
    const QString why = ran ? q.value(0).toString() : q.lastError().text();
    error = QStringLiteral("the file is damaged (%1); restore it from a backup, or move it away "
                           "to start an empty board")
                .arg(oneLine(why));
    return false;
}

bool pragmas(QSqlDatabase& db, QString& error)
{
    // WAL lets readers of the file (the keeper's commands) in while the server
    // writes; FULL syncs every commit, which batching keeps cheap. No map of
    // the file: a reader that finds the database changed drops its map and
    // maps it again, and under a stream of submissions that was five million
    // page faults and unmaps (each stopping every thread) in 14 s of deep
    // pages, which read 15-25% faster without. A log that grew is cut back
    // to 64 MiB once it starts over (see the checkpoint in store.cpp).
    // A new file is switched to WAL by whichever board comes first; the switch
    // takes the file for a moment, and SQLite answers "database is locked" at
    // once rather than wait for it. Each other board tries again until the
    // file is in WAL, for as long as a busy file is waited for.
    const QDeadlineTimer deadline(kBusyTimeoutMs);
    for (int attempt = 1;; ++attempt) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next() &&
            q.value(0).toString() == QLatin1String("wal"))
            break;
        const int code = q.lastError().nativeErrorCode().toInt() & 0xff;
        if ((code != SQLITE_BUSY && code != SQLITE_LOCKED && q.lastError().isValid()) ||
            deadline.hasExpired()) {
            error = q.lastError().isValid() ? q.lastError().text()
                                            : QStringLiteral("the file stays out of WAL mode");
            return false;
        }
        q.finish();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(5 * attempt, 50)));
    }
    for (const char* sql : {"PRAGMA synchronous=FULL", "PRAGMA journal_size_limit=67108864"}) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(sql))) {
            error = q.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

bool isPostgres(const QString& location) { return postgres::isAddress(location); }

QString displayName(const QString& location)
{
    return isPostgres(location) ? postgres::displayName(location) : location;
}

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

bool openConnection(QSqlDatabase& db, const QString& name, const QString& location, bool check,
                    QString& problem)
{
    const bool postgres = isPostgres(location);
    db = QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                   name);
    bool ok = db.isValid();
    if (!ok)
        problem = QStringLiteral("the Qt SQL driver for %1 is missing")
                      .arg(postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
    if (ok)
        ok = postgres ? postgres::configure(db, location, problem)
                      : configureSqlite(db, location, problem);
    if (ok && !(ok = db.open())) problem = db.lastError().text();
    if (ok && postgres) postgres::quietNotices(db);
    if (ok && !postgres) ok = (!check || intact(db, problem)) && pragmas(db, problem);
    if (!ok && problem.isEmpty()) problem = QStringLiteral("unknown error");
    return ok;
}

bool reopenConnection(QSqlDatabase& db)
{
    Statement::forgetAll();
    db.close();
    if (!db.open()) return false;
    if (db.driverName() == QLatin1String("QPSQL")) postgres::quietNotices(db);
    return true;
}

bool Reconnection::attempt(QSqlDatabase& db, Clock::time_point now)
{
    if (reopenConnection(db)) {
        m_backoff = std::chrono::milliseconds(0);
        return true;
    }
    m_backoff =
        std::clamp(m_backoff * 2, std::chrono::milliseconds(1000), std::chrono::milliseconds(5000));
    m_at = now + m_backoff;
    return false;
}

} // namespace board
