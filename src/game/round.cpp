// SPDX-License-Identifier: MIT
// Reset, the load handler and the round cycle: Start, the bit toggles and Submit.
#include "game/main_game.h"

#include "game/caption.h"
#include "game/heard.h"
#include "game/rules.h"
#include "game/texts.h"
#include "platform/text.h"
#include "scoring/schedule.h"
#include "scoring/version.h"

#include <limits>

namespace game {

using platform::numberText;

namespace {

// Runs the round cycle on the shared GameState and the window's controls. Start zeroes the sums,
// draws the goal and sets timer1 going; ToggleBit then builds BlueSum while ComputerTick builds
// RedSum, until Submit stops the timer and compares BlueSum with Goal. A match raises Score and
// leaves cmdStart enabled for the next round; a miss goes on to ShowScores. LoadMain and PlayAgain
// both prepare a game through Reset. Whether a blue bit is lit is told by its picture alone, so
// unlightAll and the zeroing of BlueSum belong together.
void unlightAll(MainControls& c)
{
    for (platform::Button* b : c.cmdBlue)
        b->setPicture(c.imgBlue0.picture());
    for (platform::Button* b : c.cmdRed)
        b->setPicture(c.imgRed0.picture());
}

void showAids(MainControls& c)
{
    c.lblGoal.setVisible(true);
    c.imgBitValues.setVisible(true);
    c.lblBlueTotal.setVisible(true);
    c.lblRedTotal.setVisible(true);
}

} // namespace

void LoadMain(MainGame& game)
{
    GameState& s = game.state;
    MainControls& c = game.controls;
    c.frmMain.setWidth(kMainWidth);
    s.VersionText = QStringLiteral(QUILLORN_VERSION);
    // Centred for the full design height; Reset collapses the window afterwards
    // and it is never centred again.
    c.frmMain.centre();
    Reset(game);
    // Stops are indexed by RedStep, from 1. The first tick raises RedStep from 1 to 2 and moves
    // the ball to 45; the last two stops are equal, so it rests at 236 while the bit worth 1 is
    // decided.
    const std::uint8_t stops[] = {13, 45, 77, 109, 140, 172, 204, 236, 236};
    for (int k = 1; k <= 9; ++k)
        s.BallStops[k] = stops[k - 1];
}

void Reset(MainGame& game)
{
    GameState& s = game.state;
    MainControls& c = game.controls;
    c.frmMain.setHeight(kCollapsedHeight);
    s.BlueSum = 0;
    s.TotalTime = 0;
    s.KeyToggles = 0;
    s.MouseToggles = 0;
    c.lblGoal.setVisible(true);
    c.txtValidationCode.setText(QString());
    c.txtWWW.setText(game.scoreboardAddress);
    c.txtEmail.setText(game.submitAddress);
    c.lblProjected.setCaption(Texts::tr("Projected Score: < 121"));
    c.txtValidationCode.setEnabled(false);
    c.txtWWW.setEnabled(false);
    c.txtEmail.setEnabled(false);
    c.cmdExit.setEnabled(false);
    c.cmdPlayAgain.setEnabled(false);
    c.cmdBeep.setEnabled(false);
    unlightAll(c);
    c.imgRedBall.setLeft(kBallHome);
    s.Score = 0;
    // Won rounds change the interval, so a new game has to set it back. The delay caption further
    // down reads it from the timer and must come after this.
    c.timer1.setInterval(scoring::kStartInterval);
    c.lblGoal.setCaption(QString());
    c.lblDifficulty.setCaption(Texts::tr("Difficulty: Normal"));
    c.lblSpeed.setCaption(Texts::tr("Last: n/a , SPR: n/a"));
    c.lblRedTotal.setCaption(QString());
    c.lblBlueTotal.setCaption(QString());
    c.lblBlueTotal.setVisible(true);
    c.lblRedTotal.setVisible(true);
    c.imgBitValues.setVisible(true);
    c.cmdStart.setEnabled(true);
    c.cmdSubmit.setEnabled(false);
    c.lblDelay.setCaption(rules::delayText(c.timer1.interval()));
    c.frmMain.setCaption(QStringLiteral(QUILLORN_CAPTION));
}

void PlayAgain(MainGame& game)
{
    // A disabled button takes no focus, so enabling comes first.
    game.controls.cmdStart.setEnabled(true);
    game.controls.cmdStart.setFocus();
    Reset(game);
}

void Start(MainGame& game)
{
    GameState& s = game.state;
    MainControls& c = game.controls;
    platform::Runtime& rt = game.runtime;

    // The clock counts seconds from midnight. A round that ran past it would end on a smaller
    // number than it began with, which Submit takes for a broken clock; this keeps the last 20 of
    // the day's 86400 seconds free of new rounds.
    if (rt.clockSeconds() > rules::kLatestStart) {
        rt.messageBox(Texts::tr("Due to a timer limitation, you cannot begin a round just "
                                "before midnight.  Please wait a few seconds.  Thank you."));
        return;
    }
    s.BlueSum = 0;
    s.RedSum = 0;
    ApplyDifficulty(game);
    unlightAll(c);
    c.frmMain.setCaption(rules::roundCaption(s.Score));
    c.lblRedTotal.setCaption(QString());
    c.cmdStart.setEnabled(false);
    c.cmdSubmit.setEnabled(true);
    c.imgRedBall.setLeft(kBallHome);
    c.cmdSubmit.setFocus();
    // Lets ComputerTick work again: it returns at once while RedStep is still 9 from a full round.
    s.RedStep = 1;
    rt.reseed();
    // A draw of 0.5 gives 128.5, so the goal is 128.
    s.Goal = rules::goalFromDraw(rt.randomUnit());
    c.lblGoal.setCaption(numberText(int{s.Goal}, playerLocale()));
    c.reader.tell(heard::goal(s.Goal));
    c.lblBlueTotal.setCaption(QString());
    c.timer1.setEnabled(true);
    c.lblDelay.setCaption(rules::delayText(c.timer1.interval()));
    // Read last, so that setting up the round does not count in the player's time.
    s.RoundStart = rt.clockSeconds();
}

void ToggleBit(MainGame& game, int position)
{
    GameState& s = game.state;
    MainControls& c = game.controls;
    if (position < 1 || position > 8) return;
    platform::Button& bit = *c.cmdBlue[position - 1];
    const int value = rules::bitValue(position);

    // Held at its limit rather than wrapped: the count only feeds a percentage.
    if (s.MouseToggles < std::numeric_limits<std::int16_t>::max()) ++s.MouseToggles;
    // Above kLastUnclickScore a click on a lit bit changes neither picture nor sum, though it has
    // been counted as a toggle.
    if (bit.picture() == c.imgBlue0.picture()) {
        bit.setPicture(c.imgBlue1.picture());
        s.BlueSum = static_cast<std::int16_t>(s.BlueSum + value);
    } else if (s.Score <= rules::kLastUnclickScore) {
        bit.setPicture(c.imgBlue0.picture());
        s.BlueSum = static_cast<std::int16_t>(s.BlueSum - value);
    }
    // Hands the focus back from the clicked bit, so that further keys reach cmdSubmit's KeyPress
    // handler.
    if (c.cmdSubmit.enabled()) c.cmdSubmit.setFocus();
    c.lblBlueTotal.setCaption(numberText(int{s.BlueSum}, playerLocale()));
    c.reader.tell(heard::bitToggled(value, bit.picture() == c.imgBlue1.picture()));
}

void Submit(MainGame& game)
{
    GameState& s = game.state;
    MainControls& c = game.controls;
    platform::Runtime& rt = game.runtime;

    // With no blue bit lit the click does nothing, and the round and its timer run on.
    if (!(s.BlueSum > 0)) return;
    c.timer1.setEnabled(false);
    s.RoundEnd = rt.clockSeconds();
    if (s.RoundStart > s.RoundEnd) {
        rt.messageBox(Texts::tr("Your system clock is malfunctioning.  Exiting Quillorn."));
        rt.endProgram();
        return;
    }
    c.cmdStart.setEnabled(true);
    c.cmdStart.setFocus();
    c.cmdSubmit.setEnabled(false);
    showAids(c);

    const float elapsed = s.RoundEnd - s.RoundStart;
    // Past 200 wins there is no entry left: the round is still judged, its time not kept.
    if (s.Score >= 0 && s.Score < kRoundTimesKept)
        s.RoundTimes[static_cast<std::size_t>(s.Score)] = elapsed;

    if (s.Goal == s.BlueSum) {
        c.timer1.setInterval(scoring::nextInterval(c.timer1.interval()));
        c.lblBlueTotal.setCaption(numberText(int{s.BlueSum}, playerLocale()));
        // Raised before the average is taken, so the divisor is at least 1: wins of 2 s and 3 s
        // give 5 / 2 = 2.5.
        if (s.Score < std::numeric_limits<std::int32_t>::max()) ++s.Score;
        s.TotalTime += elapsed;
        // The average counts the round just won.
        const double average = s.TotalTime / s.Score;
        c.lblSpeed.setCaption(rules::speedText(elapsed, average));
        c.frmMain.setCaption(rules::roundCaption(s.Score));
        c.lblProjected.setCaption(rules::projectedText(average));
        c.reader.tell(heard::roundWon(elapsed));
        return;
    }
    // The lost round's time is shown as the last one but stays out of TotalTime, so the average
    // covers won rounds only.
    const double average = s.Score > 0 ? s.TotalTime / s.Score : 0.0;
    c.lblSpeed.setCaption(rules::speedText(elapsed, average));
    ShowScores(game);
}

} // namespace game
