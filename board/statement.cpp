// SPDX-License-Identifier: MIT
#include "board/statement.h"

#include <QHash>
#include <QSqlDatabase>
#include <QtGlobal>

#include <mutex>

namespace board {

namespace {

// Runs SQL through prepared queries kept per thread, by connection name and text: the constructor
// finds or prepares one, binds and runs it, and the destructor finishes it for the next use.
thread_local QHash<QString, QSqlQuery> t_statements;

// Qt's PostgreSQL driver frees each prepared statement with a DEALLOCATE when
// its query goes, and warns when that fails; on a connection that is lost,
// and about to be opened again, it fails for every statement (dozens of lines
// each outage, after the one line that says the database is unavailable).
thread_local bool t_forgetting = false;
QtMessageHandler g_next = nullptr;

void quietWhileForgetting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (t_forgetting && type == QtWarningMsg &&
        text.startsWith(QLatin1String("Unable to free statement")))
        return;
    g_next(type, context, text);
}

} // namespace

Statement::Statement(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    const QString key = db.connectionName() + QLatin1Char('\n') + sql;
    auto it = t_statements.find(key);
    if (it == t_statements.end()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Only a query that could be prepared is kept; a failed one leaves m_query null and is
        // tried again next time.
        if (!q.prepare(sql)) {
            m_error = q.lastError().text();
            return;
        }
        it = t_statements.insert(key, q);
    }
    m_query = &it.value();
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query->bindValue(int(i), values[i]);
    m_ok = m_query->exec();
}

Statement::~Statement()
{
    if (m_query) m_query->finish();
}

void Statement::forgetAll()
{
    static std::once_flag installed;
    std::call_once(installed, [] { g_next = qInstallMessageHandler(quietWhileForgetting); });
    t_forgetting = true;
    t_statements.clear();
    t_forgetting = false;
}

} // namespace board
