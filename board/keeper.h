// SPDX-License-Identifier: MIT
#pragma once

#include "board/submission.h"

#include <QDate>
#include <QString>
#include <QTextStream>

#include <cstdint>

namespace board {

class Store;

// The keeper's commands on the board's database; each returns the exit status.
namespace keeper {

struct Context {
    Store& store;
    Limits limits;
    QDate today;
    QTextStream& out;
    QTextStream& err;
};

int add(Context& c, const QString& name, const QString& code);
// One line of result per code found in `text`; 0 when every code was added.
int import(Context& c, const QString& text);
int list(Context& c);
int remove(Context& c, std::int64_t id);
int exportCsv(Context& c);

} // namespace keeper
} // namespace board
