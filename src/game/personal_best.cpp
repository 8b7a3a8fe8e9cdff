// SPDX-License-Identifier: MIT
#include "game/personal_best.h"

#include "game/texts.h"
#include "platform/text.h"

#include <algorithm>

namespace game {

// Folds the kept games into the player's two bests, judges one finished game against them and
// words the result. personalBest and beatsBest must treat a game with no won round alike, since
// its secondsPerRound is 0.
std::optional<PersonalBest> personalBest(const QList<PlayedGame>& games)
{
    if (games.isEmpty()) return std::nullopt;
    PersonalBest best;
    for (const PlayedGame& g : games) {
        best.mostRounds = std::max(best.mostRounds, g.wonRounds);
        // Without this test the 0 of a game with no won round would stay the minimum for good.
        if (g.wonRounds > 0)
            best.fewestSecondsPerRound =
                std::min(best.fewestSecondsPerRound.value_or(g.secondsPerRound), g.secondsPerRound);
    }
    return best;
}

bool beatsBest(const std::optional<PersonalBest>& before, const PlayedGame& game)
{
    if (!before || game.wonRounds <= 0) return false;
    if (game.wonRounds > before->mostRounds) return true;
    // A tie is no new best: against 3.2 s, 3.2 gives false and 3.1 true, even with fewer rounds
    // won.
    return !before->fewestSecondsPerRound || game.secondsPerRound < *before->fewestSecondsPerRound;
}

QString personalBestText(const std::optional<PersonalBest>& best)
{
    if (!best) return {};
    const std::int32_t most = best->mostRounds;
    const QString won = platform::plainText(most);
    // The same words as the summary's, so they agree with the number alike.
    const QString rounds = most == 1 ? Texts::tr("round") : Texts::tr("rounds", nullptr, most);
    if (!best->fewestSecondsPerRound) return Texts::tr("Your best: %1 %2 won").arg(won, rounds);
    return Texts::tr("Your best: %1 %2 won, %3 s per round")
        .arg(won, rounds,
             platform::formatNumber(*best->fewestSecondsPerRound, platform::Pattern::UpTo3));
}

QString withNewPersonalBest(const QString& summary)
{
    return summary + QLatin1Char(' ') + Texts::tr("That is a new personal best.");
}

} // namespace game
