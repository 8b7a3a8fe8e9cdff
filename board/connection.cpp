// SPDX-License-Identifier: MIT
#include "board/connection.h"

#include "board/statement.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

namespace board {

namespace {

bool configurePostgres(QSqlDatabase& db, const QString& location, QString& error)
{
    const QUrl url(location, QUrl::StrictMode);
    if (!url.isValid()) {
        error = QStringLiteral("not a PostgreSQL address: %1").arg(url.errorString());
        return false;
    }
    QUrlQuery query(url);
    QString host = url.host(QUrl::FullyDecoded);
    // libpq's form for a Unix socket: ?host=/run/postgresql
    if (query.hasQueryItem(QStringLiteral("host"))) {
        host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        query.removeAllQueryItems(QStringLiteral("host"));
    }
    db.setHostName(host);
    if (url.port() > 0) db.setPort(url.port());
    db.setDatabaseName(url.path(QUrl::FullyDecoded).mid(1));
    db.setUserName(url.userName(QUrl::FullyDecoded));
    db.setPassword(url.password(QUrl::FullyDecoded));
    QStringList options;
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        options << key + QLatin1Char('=') + value;
    // A server that went away must not hold the store's thread for long.
    if (!query.hasQueryItem(QStringLiteral("connect_timeout")))
        options << QStringLiteral("connect_timeout=5");
    db.setConnectOptions(options.join(QLatin1Char(';')));
    return true;
}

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
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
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
    // writes; FULL syncs every commit, which batching keeps cheap. Reading
    // through a map of the file spares a system call for each page a deep
    // page or a rank looks at.
    for (const char* sql :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA mmap_size=1073741824"}) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(sql))) {
            error = q.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

bool isPostgres(const QString& location)
{
    return location.startsWith(QLatin1String("postgresql://")) ||
           location.startsWith(QLatin1String("postgres://"));
}

QString displayName(const QString& location)
{
    if (!isPostgres(location)) return location;
    return QUrl(location).toString(QUrl::RemovePassword);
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
        ok = postgres ? configurePostgres(db, location, problem)
                      : configureSqlite(db, location, problem);
    if (ok && !(ok = db.open())) problem = db.lastError().text();
    if (ok && !postgres) ok = (!check || intact(db, problem)) && pragmas(db, problem);
    if (!ok && problem.isEmpty()) problem = QStringLiteral("unknown error");
    return ok;
}

bool reopenConnection(QSqlDatabase& db)
{
    Statement::forgetAll();
    db.close();
    return db.open();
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
