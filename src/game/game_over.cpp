// SPDX-License-Identifier: MIT
// The end of a game: play stops, the summary shows and the window grows.
#include "game/main_game.h"

#include "game/personal_best.h"
#include "game/rules.h"
#include "game/texts.h"
#include "platform/text.h"

namespace game {

void ShowScores(MainGame& game)
{
    GameState& s = game.state;
    MainControls& c = game.controls;
    platform::Runtime& rt = game.runtime;

    c.timer1.setEnabled(false);
    c.txtValidationCode.setEnabled(true);
    c.txtWWW.setEnabled(true);
    c.txtEmail.setEnabled(true);
    c.cmdExit.setEnabled(true);
    c.cmdPlayAgain.setEnabled(true);
    c.cmdBeep.setEnabled(true);
    // Beep lies out of view: a key that clicks the focused button now only beeps.
    c.cmdBeep.setFocus();
    c.lblBlueTotal.setVisible(true);
    c.lblRedTotal.setVisible(true);
    c.frmMain.setCaption(
        Texts::tr("Score:%1").arg(platform::numberText(std::int64_t{s.Score}, playerLocale())));
    c.cmdStart.setEnabled(false);
    c.lblScore.setCaption(rules::summaryText(s.Score, s.TotalTime));
    // The focus is on Beep, out of view: the reader hears the summary all the same.
    c.reader.tell(c.lblScore.caption());
    BuildValidationCode(game);
    // After the code, whose step may count a mouse toggle the keyboard share then includes.
    if (game.history && game.history->keep(playedGame(s, rt.dateText())))
        c.lblScore.setCaption(withNewPersonalBest(c.lblScore.caption()));

    // A minimized window grows only once the player restores it. Blocking on
    // events, not polling, so the wait costs nothing.
    while (c.frmMain.minimized() && !rt.ended())
        rt.waitForEvents();
    if (rt.ended()) return;
    c.frmMain.setHeight(kExpandedHeight);
}

} // namespace game
