// SPDX-License-Identifier: MIT
#pragma once

#include "game/played_game.h"

#include <QList>
#include <QString>

namespace app {

// The games newest first, as a table for people or as CSV with a header row.
QString historyTable(const QList<game::PlayedGame>& oldestFirst);
QString historyCsv(const QList<game::PlayedGame>& oldestFirst);

// quillorn --history [--csv]: the player's history on standard output. It only
// reads: a damaged file is reported and left where it is for the game to set
// aside. Exit status 0, or 1 when the file cannot be read or standard output
// cannot take the text.
int printHistory(bool csv);

} // namespace app
