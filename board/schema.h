// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;

namespace board::schema {

// The version this board writes. A database records its own in
// schema_version, so a later board knows what to migrate from.
// 1: the code was the unique key. 2: counts kept by triggers. 3: the game is
// the key (score, time, version, date, keyboard share), so a code drawn again
// with other padding is a copy.
inline constexpr int kVersion = 4;

// One line for the operator about what a migration did to the data.
using Report = std::function<void(const QString& line)>;
// Writes each line to standard error, prefixed "quillorn-board: ".
void reportToStandardError(const QString& line);

// Creates the tables of a new database, or checks the version of an old one
// and migrates it to kVersion in one transaction.
bool prepare(QSqlDatabase& db, QString& error, const Report& report = reportToStandardError);

} // namespace board::schema
