// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

namespace game {

struct GameState;

// One finished game, as the player's history keeps it.
struct PlayedGame {
    QDate date;
    std::int32_t wonRounds = 0;
    double totalTime = 0;       // seconds over the won rounds
    double secondsPerRound = 0; // 0 when no round was won
    int keyboardShare = 0;      // per cent of the bit toggles made by keys
    int level = 1;              // 1 (Normal) to 6 (No Blue Sum): the last round's

    bool operator==(const PlayedGame&) const = default;
};

// The difficulty level of the round played after `won` won rounds.
int levelReached(std::int64_t won);

// The game that has just ended, on the date the runtime gives (month/day/year).
PlayedGame playedGame(const GameState& state, const QString& dateText);

// The history file's text: the games oldest first, one object each.
QByteArray historyJson(const QList<PlayedGame>& games);

struct ParsedHistory {
    enum class Verdict { Good, Damaged, Foreign, Newer };
    Verdict verdict = Verdict::Good;
    QList<PlayedGame> games; // oldest first; only for Good
    QString reason;          // one line, for the others
};
// Any flaw makes the whole file Damaged: a history that is half believed would
// show a best the player never made.
ParsedHistory parseHistory(const QByteArray& bytes);

} // namespace game
