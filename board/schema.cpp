// SPDX-License-Identifier: MIT
#include "board/schema.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace board::schema {

namespace {

bool exec(QSqlDatabase& db, const QString& sql, QString& error)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    error = q.lastError().text();
    return false;
}

QStringList createStatements(bool postgres)
{
    const QString id = postgres ? QStringLiteral("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY")
                                : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    return {
        QStringLiteral("CREATE TABLE scores ("
                       " id %1,"
                       " code TEXT NOT NULL UNIQUE,"
                       " name TEXT NOT NULL,"
                       " score INTEGER NOT NULL,"
                       " time_ms BIGINT NOT NULL,"
                       " time_text TEXT NOT NULL,"
                       " version TEXT NOT NULL,"
                       " played TEXT NOT NULL,"
                       " keyboard INTEGER NOT NULL,"
                       " received TEXT NOT NULL)")
            .arg(id),
        // The ranking order, so that both the page and a rank are index walks.
        QStringLiteral("CREATE INDEX scores_rank ON scores (score DESC, time_ms ASC, id ASC)"),
        QStringLiteral("INSERT INTO schema_version (version) VALUES (%1)").arg(kVersion),
    };
}

} // namespace

bool prepare(QSqlDatabase& db, QString& error)
{
    const bool postgres = db.driverName() == QLatin1String("QPSQL");
    // "already exists, skipping" is no news on every start.
    if (postgres) QSqlQuery(db).exec(QStringLiteral("SET client_min_messages TO WARNING"));
    if (!db.transaction()) {
        error = db.lastError().text();
        return false;
    }
    bool ok = exec(
        db, QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"),
        error);
    int version = 0;
    if (ok) {
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version"));
        if (!ok)
            error = q.lastError().text();
        else if (q.next())
            version = q.value(0).toInt();
    }
    if (ok && version == 0) {
        for (const QString& sql : createStatements(postgres))
            if (!(ok = exec(db, sql, error))) break;
    } else if (ok && version > kVersion) {
        error = QStringLiteral("the database is of schema version %1, newer than this board's %2")
                    .arg(version)
                    .arg(kVersion);
        ok = false;
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        error = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace board::schema
