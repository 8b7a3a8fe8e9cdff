// SPDX-License-Identifier: MIT
// The validation code a game of 90 or more won rounds ends with.
#include "game/main_game.h"

#include "game/rules.h"
#include "game/validation_code.h"
#include "platform/text.h"

namespace game {

namespace {

// Two blanks after each of the first two full stops.
const QString kTooLow = QStringLiteral("Sorry, you'll need at least a 90 to get on the scoreboard.  "
                                       "Maybe more by now.  Check the website below.");

} // namespace

void BuildValidationCode(MainGame& game)
{
    GameState& s = game.state;
    platform::Runtime& rt = game.runtime;
    using platform::Pattern;

    rt.reseed();
    if (std::int64_t{s.KeyToggles} + s.MouseToggles == 0)
        s.MouseToggles = 1;

    const QString time = platform::formatNumber(s.TotalTime, Pattern::UpTo3);
    const QString share = platform::plainText(rules::keyboardShare(s.KeyToggles, s.MouseToggles)) +
                          QStringLiteral("%");
    QByteArray working = validation::plainText({
        .score = platform::numberText(std::int64_t{s.Score}).mid(1),
        .time = time,
        .version = s.VersionText,
        .date = rt.dateText(),
        .share = share,
    });

    const auto draw = [&rt] { return rt.randomUnit(); };
    int previous = 0;
    for (int n = 0; n < validation::kLeadingDigits; ++n) {
        previous = validation::drawDigit(draw, previous);
        working.prepend(static_cast<char>('0' + previous));
    }
    for (int n = 0; n < validation::kTrailingDigits; ++n) {
        previous = validation::drawDigit(draw, previous);
        working.append(static_cast<char>('0' + previous));
    }

    // plainText keeps the working text within entries 1 to 100.
    static_assert(std::tuple_size_v<decltype(s.CodeBytes)> == validation::kMaxWorkingLength + 1);
    const auto length = static_cast<std::size_t>(working.size());
    const std::span<std::uint8_t> codes(s.CodeBytes.data() + 1, length);
    for (std::size_t i = 0; i < length; ++i)
        codes[i] = static_cast<std::uint8_t>(working[static_cast<qsizetype>(i)]);
    validation::scramble(codes);
    const QString hex = validation::hexText(codes);

    if (s.Score <= 89)
        game.controls.txtValidationCode.setText(kTooLow);
    else
        game.controls.txtValidationCode.setText(platform::plainText(s.Score) + QStringLiteral("x") +
                                                time + QStringLiteral("x") + hex);
}

} // namespace game
