// SPDX-License-Identifier: MIT
// Keys typed while Submit has the focus: the mapped bit keys and Space.
#include "game/main_game.h"

#include "game/rules.h"
#include "game/texts.h"
#include "platform/text.h"

#include <limits>

namespace game {

namespace {

void spaceAnswer(MainGame& game)
{
    GameState& s = game.state;
    MainControls& c = game.controls;
    if (!(s.BlueSum > 0)) return;
    c.cmdStart.setEnabled(true);
    c.cmdStart.setFocus();
    c.cmdSubmit.setEnabled(false);
    c.lblGoal.setVisible(true);
    c.imgBitValues.setVisible(true);
    c.lblBlueTotal.setVisible(true);
    c.lblRedTotal.setVisible(true);
    if (s.BlueSum == s.Goal) {
        c.lblBlueTotal.setCaption(platform::numberText(int{s.BlueSum}, playerLocale()));
        c.frmMain.setCaption(rules::roundCaption(s.Score));
        return;
    }
    ShowScores(game);
}

} // namespace

void SubmitKeyPress(MainGame& game, int code)
{
    GameState& s = game.state;
    if (code == 32) {
        spaceAnswer(game);
        return;
    }
    for (int i = 1; i <= 8; ++i) {
        if (code != s.KeyMap[static_cast<std::size_t>(i)]) continue;
        if (s.KeyToggles < std::numeric_limits<std::int32_t>::max()) ++s.KeyToggles;
        // The toggle counts itself as a mouse click; take that back first. At the
        // mouse count's limit the toggle adds nothing, so nothing is taken.
        if (s.MouseToggles < std::numeric_limits<std::int16_t>::max()) --s.MouseToggles;
        ToggleBit(game, i);
        return;
    }
}

} // namespace game
