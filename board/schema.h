// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QSqlDatabase;

namespace board::schema {

// The version this board writes. A database records its own in
// schema_version, so a later board knows what to migrate from.
inline constexpr int kVersion = 2;

// Creates the tables of a new database, or checks the version of an old one.
bool prepare(QSqlDatabase& db, QString& error);

} // namespace board::schema
