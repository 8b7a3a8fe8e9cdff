// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace board {

// One accepted code as the board keeps it. The time is held in whole
// milliseconds, which the three decimals of a code's time fit exactly, so that
// equal times rank as equal.
struct Entry {
    std::int64_t id = 0;
    QString name;
    QString code; // without blanks, line breaks or mail quoting
    int score = 0;
    std::int64_t timeMs = 0;
    QString timeText; // as the game wrote it
    QString version;
    QDate played;
    int keyboard = 0;   // percent of bit toggles made from the keyboard
    QDateTime received; // UTC

    double secondsPerRound() const { return score > 0 ? timeMs / 1000.0 / score : 0.0; }
};

// Where an entry stands in the ranking order: score down, then time up, then
// arrival (id) up. A page can start after a key whose entry has gone since.
struct RankKey {
    int score = 0;
    std::int64_t timeMs = 0;
    std::int64_t id = 0;
};

struct RankedEntry {
    int rank = 0;
    Entry entry;
};

} // namespace board
