// SPDX-License-Identifier: MIT
// Every 20 won rounds the computer's delay goes back to 2 s and one more aid goes.
#include "game/main_game.h"

#include "game/rules.h"
#include "game/texts.h"
#include "scoring/schedule.h"

namespace game {

void ApplyDifficulty(MainGame& game)
{
    MainControls& c = game.controls;
    const std::int32_t score = game.state.Score;
    // The same schedule bounds the time a validation code may claim.
    if (scoring::startsLevel(score)) c.timer1.setInterval(scoring::kStartInterval);
    auto level = [&](const QString& caption) { c.lblDifficulty.setCaption(caption); };
    if (score == rules::kVanishingGoalScore) level(Texts::tr("Difficulty: Vanishing Goal"));
    if (score == 40) level(Texts::tr("Difficulty: No Bit Values"));
    if (score > 39) c.imgBitValues.setVisible(false);
    if (score > 59) c.lblRedTotal.setVisible(false);
    if (score == 60) level(Texts::tr("Difficulty: No Red Sum"));
    if (score == 80) level(Texts::tr("Difficulty: No UnClicking"));
    if (score > 99) c.lblBlueTotal.setVisible(false);
    if (score == 100) level(Texts::tr("Difficulty: No Blue Sum"));
}

} // namespace game
