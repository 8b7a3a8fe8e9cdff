// SPDX-License-Identifier: MIT
#include "board/statement.h"

#include <QHash>
#include <QSqlDatabase>

namespace board {

namespace {

thread_local QHash<QString, QSqlQuery> t_statements;

} // namespace

Statement::Statement(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    const QString key = db.connectionName() + QLatin1Char('\n') + sql;
    auto it = t_statements.find(key);
    if (it == t_statements.end()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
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

void Statement::forgetAll() { t_statements.clear(); }

} // namespace board
