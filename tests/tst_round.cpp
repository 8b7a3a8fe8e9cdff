// SPDX-License-Identifier: MIT
// A round: the state the load leaves, Start and its midnight guard, Submit
// right, wrong and with no bit lit, the bits toggled between rounds, the
// counters at their limits, a clock running backwards, Escape, Exit and closing.
#include "fixture_per_test.h"
#include "game/caption.h"
#include "main_fixture.h"
#include "scoring/version.h"

#include <QTest>

using testing::MainFixture;

// Drives the main form through whole rounds and checks what each step leaves on its controls and
// in its state. The fixture's startRound, lightBits and submitAt play a round with a chosen goal
// and clock; the tests then read the controls through c, the stored values through state, and
// messages and end calls through rt. Several tests plant a Score before Start, so that a late
// round is reached without playing the earlier ones. They rely on a freshly loaded f: expectations
// such as one reseed, one end call or a zero first round time hold only from that beginning.
class TstRound : public testing::FixturePerTest<MainFixture> {
    Q_OBJECT

  private Q_SLOTS:
    void loadLeavesTheResetState()
    {
        auto& c = f->c();
        QCOMPARE(c.frmMain.caption(), QStringLiteral(QUILLORN_CAPTION));
        QCOMPARE(c.frmMain.height(), 3105);
        QCOMPARE(c.frmMain.width(), 5130);
        QCOMPARE(c.frmMain.widget()->size(), QSize(337, 182));
        QCOMPARE(c.lblDelay.caption(), QStringLiteral("Computer Delay:  2 seconds"));
        QCOMPARE(c.lblSpeed.caption(), QStringLiteral("Last: n/a , SPR: n/a"));
        QCOMPARE(c.lblDifficulty.caption(), QStringLiteral("Difficulty: Normal"));
        QCOMPARE(c.lblProjected.caption(), QStringLiteral("Projected Score: < 121"));
        // The totals are empty rather than 0 until something is lit or drawn, yet their labels are
        // visible from the load on.
        for (platform::Label* l : {&c.lblGoal, &c.lblBlueTotal, &c.lblRedTotal}) {
            QVERIFY(l->caption().isEmpty());
            QVERIFY(l->visible());
        }
        for (int k = 0; k < 8; ++k) {
            QVERIFY(c.cmdBlue[k]->picture() == c.imgBlue0.picture());
            QVERIFY(c.cmdRed[k]->picture() == c.imgRed0.picture());
        }
        QCOMPARE(c.imgRedBall.left(), 12);
        QVERIFY(c.cmdStart.enabled());
        QVERIFY(!c.cmdSubmit.enabled());
        QVERIFY(c.cmdStart.hasFocus());
        // These belong to the end of a game. While disabled they cannot take the focus, which
        // matters because the form is at its short height of 3105.
        QVERIFY(!c.txtValidationCode.enabled() && !c.txtWWW.enabled() && !c.txtEmail.enabled());
        QVERIFY(!c.cmdExit.enabled() && !c.cmdPlayAgain.enabled() && !c.cmdBeep.enabled());
        QVERIFY(!c.txtWWW.text().isEmpty());
        QVERIFY(!c.txtEmail.text().isEmpty());
        QVERIFY(!c.timer1.enabled());
        QCOMPARE(c.timer1.interval(), 2000);
        // RedStep picks the entry after a tick: the first tick moves the step from 1 to 2 and the
        // ball to 45. The last two entries are equal, so the eighth tick leaves the ball where it
        // is. The resting place of 12 checked above is not an entry.
        const std::array<std::uint8_t, 10> stops = {0, 13, 45, 77, 109, 140, 172, 204, 236, 236};
        QCOMPARE(f->state.BallStops, stops);
        QCOMPARE(f->state.VersionText, QStringLiteral(QUILLORN_VERSION));
    }

    // The form is placed as if it were already 6270 high, although it loads at 3105. Centring the
    // short height would put the top (6270 - 3105) / 2 = 1582.5 lower, far outside the tolerance
    // of 15.
    void loadCentresTheFullDesignHeight()
    {
        const auto& form = f->c().frmMain;
        const float left = float(platform::Form::screenWidth()) / 2 - 5130.0f / 2;
        const float top = float(platform::Form::screenHeight()) / 2 - 6270.0f / 2;
        QVERIFY(std::abs(form.left() - left) < 15);
        QVERIFY(std::abs(form.top() - top) < 15);
    }

    void startDrawsAGoalAndRunsTheClock()
    {
        auto& c = f->c();
        // Leftovers are planted in both sums and in the ball's position, so the checks below pass
        // only if Start itself resets them.
        f->state.BlueSum = 9;
        f->state.RedSum = 9;
        c.imgRedBall.setLeft(100);
        f->startRound(37, 500.0f);
        QCOMPARE(int(f->state.Goal), 37);
        QCOMPARE(c.lblGoal.caption(), QStringLiteral(" 37"));
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score: 0, Now playing round: 1"));
        QCOMPARE(f->state.BlueSum, std::int16_t(0));
        QCOMPARE(f->state.RedSum, std::int16_t(0));
        QCOMPARE(int(f->state.RedStep), 1);
        QCOMPARE(f->state.RoundStart, 500.0f);
        QCOMPARE(c.imgRedBall.left(), 12);
        QVERIFY(c.timer1.enabled());
        QVERIFY(!c.cmdStart.enabled());
        QVERIFY(c.cmdSubmit.enabled());
        QVERIFY(c.cmdSubmit.hasFocus());
        QVERIFY(c.lblBlueTotal.caption().isEmpty());
        QCOMPARE(c.lblDelay.caption(), QStringLiteral("Computer Delay:  2 seconds"));
        QCOMPARE(f->rt.reseeds, 1);
    }

    // The guard is strict: 86380 seconds is 23 * 3600 + 59 * 60 + 40 and still starts a round.
    // Floats of this size lie 1/128 of a second apart, so 86380.0078125 is the smallest later time
    // that can be given.
    void midnightGuard_data()
    {
        QTest::addColumn<float>("clock");
        QTest::addColumn<bool>("starts");
        QTest::newRow("exactly 23:59:40") << 86380.0f << true;
        QTest::newRow("the next float") << 86380.0078125f << false;
        QTest::newRow("a second before midnight") << 86399.0f << false;
    }
    void midnightGuard()
    {
        QFETCH(float, clock);
        QFETCH(bool, starts);
        QCOMPARE(std::nextafter(86380.0f, 90000.0f), 86380.0078125f);
        f->startRound(100, clock);
        auto& c = f->c();
        QCOMPARE(c.timer1.enabled(), starts);
        QCOMPARE(c.cmdStart.enabled(), !starts);
        if (starts) {
            QVERIFY(f->rt.messages.isEmpty());
            return;
        }
        QCOMPARE(f->rt.messages, QStringList{QStringLiteral(
                                     "Due to a timer limitation, you cannot begin a round just "
                                     "before midnight.  Please wait a few seconds.  Thank you.")});
        // A refused Start must change nothing: the guard comes before the goal is drawn, so no
        // random number is used up and the step stays at 0.
        QCOMPARE(c.frmMain.caption(), QStringLiteral(QUILLORN_CAPTION));
        QCOMPARE(f->rt.drawsTaken, 0);
        QCOMPARE(int(f->state.RedStep), 0);
    }

    // The sum is 0 and the goal 5, so judging this Submit would end the game as a wrong answer. It
    // must leave the round running and keep no time.
    void submitWithNoBitLitIsIgnored()
    {
        f->startRound(5);
        f->submitAt(1001.0f);
        auto& c = f->c();
        QVERIFY(c.timer1.enabled());
        QVERIFY(c.cmdSubmit.enabled());
        QVERIFY(!c.cmdStart.enabled());
        QCOMPARE(f->state.RoundTimes[0], 0.0f);
    }

    void rightAnswerCountsTheRound()
    {
        auto& c = f->c();
        f->startRound(37, 100.0f);
        f->lightBits(37);
        QCOMPARE(c.lblBlueTotal.caption(), QStringLiteral(" 37"));
        // Lighting a bit hands the focus back to Submit, so the keyboard can send the answer
        // straight away.
        QVERIFY(c.cmdSubmit.hasFocus());
        f->submitAt(102.5f);
        QCOMPARE(f->state.Score, 1);
        // The round took 102.5 - 100 = 2.5 seconds. With one round won the average is also 2.5,
        // which the projected score below is worked out from.
        QCOMPARE(f->state.TotalTime, 2.5);
        QCOMPARE(f->state.RoundTimes[0], 2.5f);
        QCOMPARE(c.lblSpeed.caption(), QStringLiteral("Last: 2.500 , SPR: 2.500"));
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score: 1, Now playing round: 2"));
        QCOMPARE(c.timer1.interval(), 1900);
        QVERIFY(!c.timer1.enabled());
        QCOMPARE(c.lblProjected.caption(), QStringLiteral("Projected Score: 137"));
        QVERIFY(c.cmdStart.enabled());
        QVERIFY(!c.cmdSubmit.enabled());
        QVERIFY(c.cmdStart.hasFocus());
        QCOMPARE(c.frmMain.height(), 3105);
        // The next Start shows the shortened delay.
        f->startRound(1);
        QCOMPARE(c.lblDelay.caption(), QStringLiteral("Computer Delay:  1.9 seconds"));
    }

    // SPR is the total time of the won rounds divided by their number: 10.0 / 4 = 2.500 in the
    // fifth round. With no round won there is nothing to divide by, and 0.000 is shown.
    void wrongAnswerEndsTheGame_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<double>("total");
        QTest::addColumn<float>("elapsed");
        QTest::addColumn<QString>("speed");
        QTest::newRow("first round") << 0 << 0.0 << 3.0f << "Last: 3.000 , SPR: 0.000";
        QTest::newRow("fifth round") << 4 << 10.0 << 1.5f << "Last: 1.500 , SPR: 2.500";
    }
    void wrongAnswerEndsTheGame()
    {
        QFETCH(int, score);
        QFETCH(double, total);
        QFETCH(float, elapsed);
        QFETCH(QString, speed);
        auto& c = f->c();
        f->state.Score = score;
        f->state.TotalTime = total;
        f->startRound(10, 200.0f);
        f->lightBits(11);
        f->submitAt(200.0f + elapsed);
        QCOMPARE(c.lblSpeed.caption(), speed);
        QCOMPARE(f->state.Score, score);
        // The lost round's time is kept in its own entry, indexed by the score, but is not added
        // to the total. Adding it would spoil the average of the won rounds.
        QCOMPARE(f->state.TotalTime, total);
        QCOMPARE(f->state.RoundTimes[std::size_t(score)], elapsed);
        QCOMPARE(c.timer1.interval(), 2000);
        QVERIFY(!c.timer1.enabled());
        QVERIFY(!c.cmdStart.enabled());
        QVERIFY(!c.cmdSubmit.enabled());
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score:") + platform::numberText(score));
    }

    // The elapsed time would be 49990 - 50000 = -10 seconds. RoundEnd is stored before the check,
    // but the negative time must reach neither RoundTimes nor the score.
    void clockRunningBackwardsEndsTheProgram()
    {
        auto& c = f->c();
        f->startRound(3, 50000.0f);
        f->lightBits(3);
        f->submitAt(49990.0f);
        QCOMPARE(f->rt.messages, QStringList{QStringLiteral(
                                     "Your system clock is malfunctioning.  Exiting Quillorn.")});
        QCOMPARE(f->rt.endCalls, 1);
        QCOMPARE(f->rt.callsAfterEnd, 0);
        QVERIFY(!c.timer1.enabled());
        QCOMPARE(f->state.RoundEnd, 49990.0f);
        QCOMPARE(f->state.RoundTimes[0], 0.0f);
        QCOMPARE(f->state.Score, 0);
        QVERIFY(c.cmdSubmit.enabled()); // nothing after the message ran
    }

    void roundTimesStopAtTheirLastEntry()
    {
        auto& c = f->c();
        // A round's time goes to the entry numbered by the score before it, so a score of 200
        // means round 201 and entry 200, the last one.
        f->state.Score = 200;
        f->startRound(1, 10.0f);
        f->lightBits(1);
        f->submitAt(11.0f);
        QCOMPARE(f->state.Score, 201);
        QCOMPARE(f->state.RoundTimes[200], 1.0f);
        // Round 202 has no entry: it is judged, and its time is not kept anywhere.
        const auto before = f->state.RoundTimes;
        f->startRound(2, 20.0f);
        f->lightBits(2);
        f->submitAt(22.0f);
        QCOMPARE(f->state.Score, 202);
        QCOMPARE(f->state.RoundTimes, before);
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score: 202, Now playing round: 203"));
    }

    // From a score of 80 on, a lit bit stays lit. The second click leaves both light and sum
    // alone, so the player cannot take back a wrong bit.
    void unlighting_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<bool>("unlights");
        QTest::newRow("79") << 79 << true;
        QTest::newRow("80") << 80 << false;
        QTest::newRow("150") << 150 << false;
    }
    void unlighting()
    {
        QFETCH(int, score);
        QFETCH(bool, unlights);
        auto& c = f->c();
        f->state.Score = score;
        f->startRound(200);
        QTest::mouseClick(c.cmdBlue[1]->widget(), Qt::LeftButton);
        QCOMPARE(f->state.BlueSum, std::int16_t(64));
        QTest::mouseClick(c.cmdBlue[1]->widget(), Qt::LeftButton);
        // Both clicks count, even when the second one is refused.
        QCOMPARE(f->state.MouseToggles, std::int16_t(2));
        QCOMPARE(f->blueLit(1), !unlights);
        QCOMPARE(f->state.BlueSum, std::int16_t(unlights ? 0 : 64));
        QCOMPARE(c.lblBlueTotal.caption(), unlights ? QStringLiteral(" 0") : QStringLiteral(" 64"));
        QVERIFY(c.cmdSubmit.hasFocus());
    }

    // Bits can be lit with no round running: buttons 7 and 0 stand for 1 and 128, giving 129.
    // Start then clears lights and sum together, so nothing lit early counts in the round.
    void togglingBetweenRoundsFollowsTheSum()
    {
        auto& c = f->c();
        QTest::mouseClick(c.cmdBlue[7]->widget(), Qt::LeftButton);
        QTest::mouseClick(c.cmdBlue[0]->widget(), Qt::LeftButton);
        QCOMPARE(f->state.BlueSum, std::int16_t(129));
        QCOMPARE(c.lblBlueTotal.caption(), QStringLiteral(" 129"));
        // The click took the focus; Submit is disabled and does not take it back.
        QVERIFY(c.cmdBlue[0]->hasFocus());
        f->startRound(4);
        QCOMPARE(f->state.BlueSum, std::int16_t(0));
        QVERIFY(!f->blueLit(0) && !f->blueLit(7));
    }

    void mouseCountHoldsAtItsLimit()
    {
        // 32767 is the largest 16-bit signed value. One more click must not wrap the count to a
        // negative number, but it still lights the bit worth 16.
        f->state.MouseToggles = 32767;
        f->c().cmdBlue[3]->click();
        QCOMPARE(f->state.MouseToggles, std::int16_t(32767));
        QCOMPARE(f->state.BlueSum, std::int16_t(16));
    }

    void playAgainStartsAFreshGame()
    {
        auto& c = f->c();
        auto& s = f->state;
        f->startRound(65, 10.0f);
        f->lightBits(65);
        f->submitAt(12.0f);
        f->startRound(9, 20.0f);
        f->lightBits(8);
        f->submitAt(21.0f); // wrong: the game ends
        QVERIFY(c.cmdPlayAgain.enabled());
        // Values no reset would leave are planted here, so the zeros below prove that Play Again
        // clears them.
        s.Score = 65;
        s.KeyToggles = 7;
        c.cmdPlayAgain.click();
        QCOMPARE(s.Score, 0);
        QCOMPARE(s.TotalTime, 0.0);
        QCOMPARE(s.KeyToggles, 0);
        QCOMPARE(s.MouseToggles, std::int16_t(0));
        // The round won above had shortened the interval; a fresh game goes back to the full two
        // seconds.
        QCOMPARE(c.timer1.interval(), 2000);
        QCOMPARE(c.lblDifficulty.caption(), QStringLiteral("Difficulty: Normal"));
        QCOMPARE(c.frmMain.height(), 3105);
        QVERIFY(c.cmdStart.enabled());
        QVERIFY(c.cmdStart.hasFocus());
        QVERIFY(!c.cmdPlayAgain.enabled() && !c.cmdExit.enabled() && !c.cmdBeep.enabled());
        QVERIFY(c.txtValidationCode.text().isEmpty());
        // What the last game wrote stays until new rounds overwrite it.
        QCOMPARE(s.RoundTimes[0], 2.0f);
        QCOMPARE(s.RoundTimes[1], 1.0f);
        // Only the label is emptied; the stored goal remains until the next Start draws another.
        QCOMPARE(int(s.Goal), 9);
        QVERIFY(c.lblGoal.caption().isEmpty());
    }

    void exitAndClosingEndTheProgram()
    {
        auto& c = f->c();
        f->startRound(12);
        c.frmMain.widget()->close();
        QCOMPARE(f->rt.endCalls, 1);
        // The test's end call only counts and does not stop the process, so the window can be
        // shown again to try the second way out. Exit is disabled during play and is opened by
        // hand.
        f->frm.form().widget()->show();
        c.cmdExit.setEnabled(true);
        c.cmdExit.click();
        QCOMPARE(f->rt.endCalls, 2);
    }

    void escapeMinimizesAndTheRoundGoesOn()
    {
        auto& c = f->c();
        f->startRound(12);
        QTest::keyClick(c.cmdSubmit.widget(), Qt::Key_Escape);
        // Asked of the window system, which has not taken the window away yet.
        QVERIFY(c.frmMain.widget()->isMinimized());
        // minimized() follows what the window system reports, not what was requested, so it
        // changes only after the report on the next line.
        QVERIFY(!c.frmMain.minimized());
        c.frmMain.windowSystemShows(false);
        QVERIFY(c.frmMain.minimized());
        QVERIFY(c.timer1.enabled());
        QVERIFY(c.cmdSubmit.enabled());
    }
};

// QTEST_MAIN creates the application object that the real widgets, focus and key events of these
// tests need.
QTEST_MAIN(TstRound)
#include "tst_round.moc"
