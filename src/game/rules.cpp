// SPDX-License-Identifier: MIT
#include "game/rules.h"

#include "platform/text.h"

#include <cmath>

namespace game::rules {

using platform::formatNumber;
using platform::numberText;
using platform::Pattern;

std::uint8_t goalFromDraw(float draw)
{
    const double goal = std::floor(static_cast<double>(draw) * 255.0 + 1.0);
    // A runtime that broke its promise of [0, 1) still yields a goal in range.
    if (!(goal >= 1.0))
        return 1;
    if (goal > 255.0)
        return 255;
    return static_cast<std::uint8_t>(goal);
}

int projectedScore(double average)
{
    int projected = 0;
    double threshold = 5.736;
    for (int i = 121; i <= 180; ++i) {
        if (average < threshold)
            projected = i;
        threshold *= 0.95;
    }
    return projected;
}

QString projectedText(double average)
{
    const int projected = projectedScore(average);
    if (projected == 0)
        return QStringLiteral("Projected Score: < 121");
    return QStringLiteral("Projected Score: ") + platform::plainText(projected);
}

QString roundCaption(std::int32_t score)
{
    return QStringLiteral("Score:") + numberText(std::int64_t{score}) +
           QStringLiteral(", Now playing round:") + numberText(std::int64_t{score} + 1);
}

QString delayText(int intervalMs)
{
    return QStringLiteral("Computer Delay: ") + numberText(static_cast<double>(intervalMs) / 1000.0) +
           QStringLiteral(" seconds");
}

QString speedText(float elapsed, double average)
{
    return QStringLiteral("Last: ") + formatNumber(elapsed, Pattern::Fixed3) +
           QStringLiteral(" , SPR: ") + formatNumber(average, Pattern::Fixed3);
}

QString summaryText(std::int32_t score, double totalTime)
{
    QString text = QStringLiteral("You won") + numberText(std::int64_t{score}) + QStringLiteral(" ") +
                   (score == 1 ? QStringLiteral("round") : QStringLiteral("rounds")) +
                   QStringLiteral(" in ") + formatNumber(totalTime, Pattern::UpTo3) +
                   QStringLiteral(" ") +
                   (totalTime == 1.0 ? QStringLiteral("second") : QStringLiteral("seconds"));
    if (score <= 0)
        return text + QStringLiteral(".");
    const double perRound = totalTime / score;
    return text + QStringLiteral(". ") + formatNumber(perRound, Pattern::UpTo3) + QStringLiteral(" ") +
           (perRound == 1.0 ? QStringLiteral("second") : QStringLiteral("seconds")) +
           QStringLiteral(" per round.");
}

} // namespace game::rules
