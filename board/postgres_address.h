// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QSqlDatabase;

namespace board::postgres {

// A PostgreSQL database named as libpq names one: a URI,
// postgresql://user@host:port/name (?host=/socket/dir for a Unix socket), with
// several hosts for a primary and its standbys,
// postgresql://user@h1:5432,h2:5432/name?target_session_attrs=read-write, or
// keyword=value pairs, "host=h1,h2 port=5432,5432 dbname=name". Anything else
// is an SQLite file (a file whose name holds "=" is named as ./name).
bool isAddress(const QString& location);

// Sets up a QPSQL connection from the address, read by libpq itself, with every
// parameter it takes passed on; false with a reason when libpq cannot read it.
// What it leaves out of the deadlines is given its own: 5 s to connect,
// keepalives, tcp_user_timeout, and statement and lock timeouts (3 s, 2 s).
bool configure(QSqlDatabase& db, const QString& location, QString& error);

// Notices the server sends, such as the "terminating connection" of each
// connection at a shutdown, go nowhere instead of to standard error line by
// line: the board's own health lines say what happened. For each new
// connection, after it opened.
void quietNotices(QSqlDatabase& db);

// The address as safe to print: its password left out.
QString displayName(const QString& location);

} // namespace board::postgres
