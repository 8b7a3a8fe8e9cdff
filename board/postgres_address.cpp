// SPDX-License-Identifier: MIT
#include "board/postgres_address.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <QStringList>

#include <libpq-fe.h>

#include <memory>
#include <utility>

namespace board::postgres {

namespace {

const QRegularExpression& keywordForm()
{
    static const QRegularExpression form(QStringLiteral("^\\s*[A-Za-z_]+\\s*="));
    return form;
}

// A value as libpq's keyword form reads it: quoted when it holds white
// space, which ends a bare value there.
QString quoted(QString value)
{
    static const QRegularExpression special(QStringLiteral("[\\s'\\\\]"));
    if (!value.isEmpty() && !value.contains(special)) return value;
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

} // namespace

bool isAddress(const QString& location)
{
    return location.startsWith(QLatin1String("postgresql://")) ||
           location.startsWith(QLatin1String("postgres://")) ||
           keywordForm().match(location).hasMatch();
}

bool configure(QSqlDatabase& db, const QString& location, QString& error)
{
    char* message = nullptr;
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> parsed(
        PQconninfoParse(location.toUtf8().constData(), &message), PQconninfoFree);
    if (!parsed) {
        error = QStringLiteral("not a PostgreSQL address: %1")
                    .arg(message ? QString::fromUtf8(message).trimmed()
                                 : QStringLiteral("out of memory"));
        PQfreemem(message);
        return false;
    }
    QStringList options;
    QStringList given;
    for (const PQconninfoOption* o = parsed.get(); o->keyword; ++o) {
        if (!o->val) continue;
        const QLatin1StringView key(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        // Qt's driver joins the options with blanks in place of ";".
        if (value.contains(QLatin1Char(';'))) {
            error = QStringLiteral("not a PostgreSQL address: a \";\" in %1").arg(key);
            return false;
        }
        bool number = false;
        if (key == QLatin1String("host"))
            db.setHostName(value); // one host or several, as libpq takes them
        else if (key == QLatin1String("dbname"))
            db.setDatabaseName(value);
        else if (key == QLatin1String("user"))
            db.setUserName(value);
        else if (key == QLatin1String("password"))
            db.setPassword(value);
        else if (key == QLatin1String("port") && (value.toInt(&number), number))
            db.setPort(value.toInt());
        else
            options << key + QLatin1Char('=') + quoted(value);
        given << key;
    }
    // A server that went away must not hold the store's thread for long:
    // a deadline to connect, keepalives that find a peer gone from the
    // network, a bound on data it never acknowledges, and deadlines for a
    // statement and for a lock it waits for (which a stopped server enforces
    // when it goes on, so that a write given up on is not made then).
    const std::pair<const char*, const char*> defaults[] = {
        {"connect_timeout", "5"},
        {"keepalives", "1"},
        {"keepalives_idle", "5"},
        {"keepalives_interval", "1"},
        {"keepalives_count", "3"},
        {"tcp_user_timeout", "5000"},
        {"options", "-c statement_timeout=3s -c lock_timeout=2s"},
    };
    for (const auto& [key, value] : defaults)
        if (!given.contains(QLatin1String(key)))
            options << QLatin1String(key) + QLatin1Char('=') + quoted(QString::fromLatin1(value));
    db.setConnectOptions(options.join(QLatin1Char(';')));
    return true;
}

void quietNotices(QSqlDatabase& db)
{
    // Qt's driver names the type by libpq's struct ("pg_conn*"), which PGconn is.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return;
    if (PGconn* connection = *static_cast<PGconn* const*>(handle.constData()))
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
}

QString displayName(const QString& location)
{
    QString shown = location;
    if (keywordForm().match(location).hasMatch()) {
        static const QRegularExpression password(
            QStringLiteral("(^|\\s)password\\s*=\\s*('(\\\\.|[^'\\\\])*'|\\S*)"));
        return shown.replace(password, QStringLiteral("\\1")).simplified();
    }
    static const QRegularExpression userinfo(QStringLiteral("^([a-z]+://[^:@/?]*):[^@/?]*@"));
    // A password among the parameters: the last one, or one before another.
    static const QRegularExpression lastParameter(QStringLiteral("[?&]password=[^&]*$"));
    static const QRegularExpression parameter(QStringLiteral("([?&])password=[^&]*&"));
    return shown.replace(userinfo, QStringLiteral("\\1@"))
        .replace(lastParameter, QString())
        .replace(parameter, QStringLiteral("\\1"));
}

} // namespace board::postgres
