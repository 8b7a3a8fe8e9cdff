// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What a screen reader is told of the game, beyond what the controls' own
// names and states say: one place for every text, whichever platform tells it
// (the desktop's notice, a page's live region).
namespace game::heard {

// A bit button's name: "Your bit 128", "Computer's bit 64". Whether it is lit
// is its checked state.
QString bitName(bool computers, int value);
// "Your bit 64 on": a blue bit the player has just toggled.
QString bitToggled(int value, bool lit);
// "Goal 62": the goal of the round just started.
QString goal(int goal);
// "Round won in 2.5 seconds.": the round just won.
QString roundWon(float elapsed);

} // namespace game::heard
