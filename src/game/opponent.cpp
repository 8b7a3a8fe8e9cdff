// SPDX-License-Identifier: MIT
// The computer's step: one bit decided per tick of timer1, from 128 down.
#include "game/main_game.h"

#include "game/rules.h"
#include "game/texts.h"
#include "platform/text.h"

namespace game {

void ComputerTick(MainGame& game)
{
    GameState& s = game.state;
    MainControls& c = game.controls;

    // The eighth decision has been taken; a tick arriving now (only possible when
    // one is delivered inside another's pump) has nothing left to decide.
    if (s.RedStep >= 9) return;
    ++s.RedStep;
    if (s.RedStep == 9) {
        c.cmdSubmit.setEnabled(false);
        c.timer1.setEnabled(false);
    }
    if (s.RedStep > 2 && s.Score >= rules::kVanishingGoalScore) c.lblGoal.setVisible(false);
    c.imgRedBall.setLeft(s.BallStops[s.RedStep]);

    game.runtime.pumpEvents();
    if (game.runtime.ended()) return;

    // Read afresh: a Submit or a Start may have run inside the pump.
    const int step = s.RedStep;
    if (step >= 2 && step <= 9) {
        const int value = rules::bitValue(step - 1);
        if (rules::computerLights(s.Goal, s.RedSum, value)) {
            c.cmdRed[static_cast<std::size_t>(step - 2)]->setPicture(c.imgRed1.picture());
            s.RedSum = static_cast<std::int16_t>(s.RedSum + value);
        }
    }
    c.lblRedTotal.setCaption(platform::numberText(int{s.RedSum}, playerLocale()));
    if (s.RedStep == 9 && s.RedSum == s.Goal) {
        c.imgBitValues.setVisible(true);
        c.lblBlueTotal.setVisible(true);
        c.lblRedTotal.setVisible(true);
        ShowScores(game);
    }
}

} // namespace game
