// SPDX-License-Identifier: MIT
#include "game/rules.h"

#include "game/texts.h"
#include "platform/text.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace game::rules {

using platform::formatNumber;
using platform::localized;
using platform::numberText;
using platform::Pattern;

std::uint8_t goalFromDraw(float draw)
{
    const double goal = std::floor(static_cast<double>(draw) * 255.0 + 1.0);
    // A runtime that broke its promise of [0, 1) still yields a goal in range.
    if (!(goal >= 1.0)) return 1;
    if (goal > 255.0) return 255;
    return static_cast<std::uint8_t>(goal);
}

int projectedScore(double average)
{
    int projected = 0;
    double threshold = 5.736;
    for (int i = 121; i <= 180; ++i) {
        if (average < threshold) projected = i;
        threshold *= 0.95;
    }
    return projected;
}

QString projectedText(double average)
{
    const int projected = projectedScore(average);
    if (projected == 0) return Texts::tr("Projected Score: < 121");
    return Texts::tr("Projected Score: %1").arg(platform::plainText(projected, playerLocale()));
}

QString roundCaption(std::int32_t score)
{
    return Texts::tr("Score:%1, Now playing round:%2")
        .arg(numberText(std::int64_t{score}, playerLocale()),
             numberText(std::int64_t{score} + 1, playerLocale()));
}

namespace {

// A count of seconds shown as text: the number its word agrees with in the
// player's language, the whole seconds (a fraction agrees as its whole part does).
int wholeSeconds(double seconds)
{
    return static_cast<int>(std::clamp(std::floor(seconds), 0.0, double(INT_MAX)));
}

// The word after a time: "second" for exactly one, else "seconds"; a time shown
// with a fraction may take another word than a whole one in other languages.
// What is shown is told by its locale-free text.
QString secondsWord(double seconds, const QString& shown)
{
    if (seconds == 1.0) return Texts::tr("second");
    if (shown.contains(QLatin1Char('.')))
        return Texts::tr("seconds", "after a number with a fraction", wholeSeconds(seconds));
    return Texts::tr("seconds", "after a whole number", wholeSeconds(seconds));
}

} // namespace

QString delayText(int intervalMs)
{
    const double seconds = static_cast<double>(intervalMs) / 1000.0;
    const QString shown = numberText(seconds);
    return Texts::tr("Computer Delay: %1 %2")
        .arg(localized(shown, playerLocale()), secondsWord(seconds, shown));
}

QString speedText(float elapsed, double average)
{
    return Texts::tr("Last: %1 , SPR: %2")
        .arg(formatNumber(elapsed, Pattern::Fixed3, playerLocale()),
             formatNumber(average, Pattern::Fixed3, playerLocale()));
}

QString secondsText(double seconds)
{
    const QString shown = formatNumber(seconds, Pattern::UpTo3);
    return localized(shown, playerLocale()) + QLatin1Char(' ') + secondsWord(seconds, shown);
}

QString summaryText(std::int32_t score, double totalTime)
{
    const QString won = numberText(std::int64_t{score}, playerLocale());
    const QString rounds = score == 1 ? Texts::tr("round") : Texts::tr("rounds", nullptr, score);
    const QString total = formatNumber(totalTime, Pattern::UpTo3);
    const QString totalWord = secondsWord(totalTime, total);
    const QString totalShown = localized(total, playerLocale());
    if (score <= 0)
        return Texts::tr("You won%1 %2 in %3 %4.").arg(won, rounds, totalShown, totalWord);
    const double perRound = totalTime / score;
    const QString each = formatNumber(perRound, Pattern::UpTo3);
    return Texts::tr("You won%1 %2 in %3 %4. %5 %6 per round.")
        .arg(won, rounds, totalShown, totalWord, localized(each, playerLocale()),
             secondsWord(perRound, each));
}

} // namespace game::rules
