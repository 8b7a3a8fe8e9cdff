// SPDX-License-Identifier: MIT
// The validation code a game of 90 or more won rounds ends with.
#include "game/main_game.h"

#include "game/texts.h"
#include "scoring/code_writer.h"
#include "scoring/validation_code.h"

#include <algorithm>

namespace game {

void BuildValidationCode(MainGame& game)
{
    GameState& s = game.state;
    platform::Runtime& rt = game.runtime;

    rt.reseed();
    if (std::int64_t{s.KeyToggles} + s.MouseToggles == 0) s.MouseToggles = 1;

    const scoring::WrittenCode code = scoring::writeCode(
        {
            .score = s.Score,
            .totalTime = s.TotalTime,
            .version = s.VersionText,
            .date = rt.dateText(),
            .keyboardShare = scoring::keyboardShare(s.KeyToggles, s.MouseToggles),
        },
        [&rt] { return rt.randomUnit(); });

    // The writer keeps the working text within entries 1 to 100.
    static_assert(std::tuple_size_v<decltype(s.CodeBytes)> == scoring::kMaxWorkingLength + 1);
    std::copy(code.scrambled.begin(), code.scrambled.end(), s.CodeBytes.begin() + 1);

    // The message is the player's to read, in the player's language; the code is
    // the keeper's to read, and never changes with it. Two blanks after each of
    // the message's first two full stops.
    game.controls.txtValidationCode.setText(
        s.Score < scoring::kMinScore
            ? Texts::tr("Sorry, you'll need at least a 90 to get on the scoreboard.  "
                        "Maybe more by now.  Check the website below.")
            : code.text);
}

} // namespace game
