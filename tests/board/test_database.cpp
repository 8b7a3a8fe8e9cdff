// SPDX-License-Identifier: MIT
#include "test_database.h"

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

TestDatabase::TestDatabase() : m_server(qEnvironmentVariable("QUILLORN_BOARD_POSTGRES")) {}

QString TestDatabase::fresh()
{
    ++m_count;
    if (!postgres()) return m_dir.filePath(QStringLiteral("board-%1.sqlite").arg(m_count));
    const QString name =
        QStringLiteral("board_%1_%2").arg(QCoreApplication::applicationPid()).arg(m_count);
    if (!exec(m_server, QStringLiteral("CREATE DATABASE %1").arg(name)))
        std::fprintf(stderr, "cannot create the database %s\n", qPrintable(name));
    QUrl url(m_server);
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}

bool TestDatabase::exec(const QString& location, const QString& sql)
{
    return !scalar(location, sql).isNull();
}

QString TestDatabase::scalar(const QString& location, const QString& sql)
{
    const QString connection = QStringLiteral("test-raw");
    QString value;
    {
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

} // namespace board::testing
