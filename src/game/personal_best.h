// SPDX-License-Identifier: MIT
#pragma once

#include "game/played_game.h"

#include <QList>
#include <QString>

#include <optional>

namespace game {

// The player's bests over every game kept; they may come from different games.
struct PersonalBest {
    std::int32_t mostRounds = 0;
    // The fewest seconds per round of a game with a won round; none before one.
    std::optional<double> fewestSecondsPerRound;
};

// Nothing before the first game.
std::optional<PersonalBest> personalBest(const QList<PlayedGame>& games);

// Whether the game did better than a best kept before it. The first game beats
// nothing: there was no best to beat.
bool beatsBest(const std::optional<PersonalBest>& before, const PlayedGame& game);

// "Your best: 95 rounds won, 3.163 s per round"; empty before the first game.
QString personalBestText(const std::optional<PersonalBest>& best);

// The game over's summary with the sentence that says a best was beaten.
QString withNewPersonalBest(const QString& summary);

} // namespace game
