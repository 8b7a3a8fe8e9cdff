// SPDX-License-Identifier: MIT
// The computer's ticks: the red total and the ball after each, every goal
// completed on the eighth, the goal hidden from the second, and a player's
// Submit, Start, Escape, keys or close inside a tick's event pump.
#include "main_fixture.h"

#include <QTest>

#include <memory>

using testing::MainFixture;

class TstOpponent : public QObject {
    Q_OBJECT
    std::unique_ptr<MainFixture> f;

    // The result tells whether the tick was delivered: it is false when the timer is disabled or
    // another tick is still in its pump.
    bool tick() { return f->c().timer1.raiseTick(); }

  private Q_SLOTS:
    void init() { f = std::make_unique<MainFixture>(); }
    void cleanup() { f.reset(); }

    void redTotalAfterEachTick_data()
    {
        QTest::addColumn<int>("goal");
        QTest::addColumn<QList<int>>("totals");
        QTest::newRow("255") << 255 << QList<int>{128, 192, 224, 240, 248, 252, 254, 255};
        QTest::newRow("1") << 1 << QList<int>{0, 0, 0, 0, 0, 0, 0, 1};
        // The total after tick t is the goal cut down to its top t bits: 127 lacks 128, so the
        // first tick gives 0, the second 64 and the third 96.
        QTest::newRow("127") << 127 << QList<int>{0, 64, 96, 112, 120, 124, 126, 127};
        QTest::newRow("128") << 128 << QList<int>{128, 128, 128, 128, 128, 128, 128, 128};
    }
    void redTotalAfterEachTick()
    {
        QFETCH(int, goal);
        QFETCH(QList<int>, totals);
        f->startRound(goal);
        for (int t = 0; t < 8; ++t) {
            QVERIFY(tick());
            QCOMPARE(f->c().lblRedTotal.caption(), platform::numberText(totals[t]));
        }
    }

    void everyGoalEndsInBinaryOnTheEighthTick()
    {
        for (int goal = 1; goal <= 255; ++goal) {
            // A fixture of its own for each goal keeps the finished game of one out of the next.
            MainFixture g;
            g.startRound(goal);
            for (int t = 1; t <= 7; ++t) {
                g.c().timer1.raiseTick();
                // The loop has no data rows to name the failing case, so the message carries the
                // goal. The height must stay at 3105 until the last bit is decided.
                QVERIFY2(g.c().frmMain.height() == 3105, qPrintable(QString::number(goal)));
            }
            g.c().timer1.raiseTick();
            QCOMPARE(g.litValue(g.c().cmdRed, g.c().imgRed1.picture()), goal);
            QCOMPARE(int(g.state.RedSum), goal);
            // The step starts at 1 and grows by one a tick, so 9 means that eight bits are decided
            // and none is left.
            QCOMPARE(int(g.state.RedStep), 9);
            QVERIFY(!g.c().timer1.enabled());
            QCOMPARE(g.c().frmMain.height(), 6270); // the game is over
        }
    }

    void ballMarksTheNextBit()
    {
        f->startRound(77);
        // After tick t the ball stands at the stop for step t + 1. The eighth tick has no next bit
        // to mark, so the last position repeats.
        const int stops[] = {45, 77, 109, 140, 172, 204, 236, 236};
        for (int t = 0; t < 8; ++t) {
            tick();
            QCOMPARE(f->c().imgRedBall.left(), stops[t]);
        }
    }

    void theLastTickClosesSubmitBeforeItPumps()
    {
        auto& c = f->c();
        f->startRound(3);
        f->lightBits(3);
        for (int t = 0; t < 7; ++t)
            tick();
        // Both start as true, so the checks below also fail if the queued action never runs.
        bool submitOpen = true, clockRunning = true;
        f->rt.pumpActions.push_back([&] {
            submitOpen = c.cmdSubmit.enabled();
            clockRunning = c.timer1.enabled();
            // The lit bits equal the goal, so this click would score 1 if Submit were still open.
            c.cmdSubmit.click(); // too late: the player had the right bits
        });
        tick();
        QVERIFY(!submitOpen);
        QVERIFY(!clockRunning);
        QCOMPARE(f->state.Score, 0);
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score: 0"));
        QCOMPARE(c.frmMain.height(), 6270);
    }

    // The last tick closes Submit while it holds the focus; an Enter or Space
    // typed in its pump must not click whatever live button comes next.
    void aKeyTypedInTheLastTicksPumpClicksNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void aKeyTypedInTheLastTicksPumpClicksNothing()
    {
        QFETCH(int, key);
        auto& c = f->c();
        int graphs = 0;
        // Counts the openings of the graph, one of the things a stray click could set off; beeps
        // and minimizing are checked further down.
        f->frm.onShowGraph([&] { ++graphs; });
        f->startRound(3);
        for (int t = 0; t < 7; ++t)
            tick();
        QVERIFY(c.cmdSubmit.hasFocus());
        QWidget* window = c.frmMain.widget();
        // Starts as the window rather than null, so that the null expected below proves the action
        // ran and found no focused control.
        QWidget* focusInPump = window;
        f->rt.pumpActions.push_back([&] {
            focusInPump = window->focusWidget();
            // Where the toolkit delivers a typed key: the focused control, else the window.
            QTest::keyClick(focusInPump ? focusInPump : window, Qt::Key(key));
        });
        tick();
        QCOMPARE(focusInPump, nullptr);
        QCOMPARE(graphs, 0);
        QCOMPARE(f->rt.beeps, 0);
        QVERIFY(!c.frmMain.minimized());
        // The game is over as ever, and the focus then rests on Beep.
        QCOMPARE(c.frmMain.height(), 6270);
        QVERIFY(c.cmdBeep.hasFocus());
    }

    void goalVanishesFromTheSecondTick_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<bool>("vanishes");
        // The limit lies between these two rows: at 19 the goal stays in view, at 20 it goes on
        // the second tick.
        QTest::newRow("19") << 19 << false;
        QTest::newRow("20") << 20 << true;
        QTest::newRow("150") << 150 << true;
    }
    void goalVanishesFromTheSecondTick()
    {
        QFETCH(int, score);
        QFETCH(bool, vanishes);
        auto& c = f->c();
        f->state.Score = score;
        f->startRound(200);
        tick();
        QVERIFY(c.lblGoal.visible());
        tick();
        QCOMPARE(c.lblGoal.visible(), !vanishes);
        // Hidden again on every later tick, even if something showed it.
        c.lblGoal.setVisible(true);
        tick();
        QCOMPARE(c.lblGoal.visible(), !vanishes);
    }

    // The end of the game brings the bit values back but not the goal, unlike a right Space
    // answer, which shows both.
    void completionKeepsAVanishedGoalHidden()
    {
        auto& c = f->c();
        f->state.Score = 45;
        f->startRound(90);
        QVERIFY(!c.imgBitValues.visible());
        for (int t = 0; t < 8; ++t)
            tick();
        QVERIFY(!c.lblGoal.visible());
        QVERIFY(c.imgBitValues.visible());
        QVERIFY(c.lblBlueTotal.visible() && c.lblRedTotal.visible());
    }

    void submitInsideThePumpIsJudgedAndTheTickStillDecides()
    {
        auto& c = f->c();
        f->startRound(200, 100.0f);
        f->lightBits(200);
        tick(); // 128 lit
        // The goal, 200, is 128 + 64 + 8. This action runs inside the second tick, before 64 is
        // decided, and takes 101.5 - 100 = 1.5 seconds.
        f->rt.pumpActions.push_back([&] { f->submitAt(101.5f); });
        tick(); // the player wins inside the pump; 64 still lights after it
        QCOMPARE(f->state.Score, 1);
        QCOMPARE(f->state.RoundTimes[0], 1.5f);
        QVERIFY(!c.timer1.enabled());
        QVERIFY(f->redLit(1));
        QCOMPARE(c.lblRedTotal.caption(), QStringLiteral(" 192"));
        // The win stops the clock, and the tick that goes on afterwards must not end the game the
        // player has just won.
        QCOMPARE(c.frmMain.height(), 3105);
        QVERIFY(c.cmdStart.enabled());
    }

    void startInsideThePumpLeavesTheRestOfTheTickIdle()
    {
        auto& c = f->c();
        f->startRound(255);
        tick();
        // After a right Space answer Start is open while the clock still runs.
        c.cmdStart.setEnabled(true);
        // The new goal is exactly the bit the interrupted tick was about to decide. If that tick
        // went on with its second step, 64 would light in a round that has had no tick.
        f->rt.pumpActions.push_back([&] { f->startRound(64); });
        tick();
        // A resumed tick would also have moved the step on to 2.
        QCOMPARE(int(f->state.RedStep), 1);
        QCOMPARE(int(f->state.Goal), 64);
        QCOMPARE(c.lblRedTotal.caption(), QStringLiteral(" 0"));
        QCOMPARE(f->litValue(c.cmdRed, c.imgRed1.picture()), 0);
        QVERIFY(c.timer1.enabled());
    }

    void escapeInsideThePumpMinimizesAndPlayGoesOn()
    {
        auto& c = f->c();
        f->startRound(255);
        f->rt.pumpActions.push_back([&] { QTest::keyClick(c.cmdSubmit.widget(), Qt::Key_Escape); });
        tick();
        QVERIFY(c.frmMain.widget()->isMinimized());
        // The tick still decides its bit after the pump, so 128 is lit although the window is
        // minimized.
        QVERIFY(f->redLit(0));
        QVERIFY(c.timer1.enabled());
    }

    void closingInsideThePumpEndsEverything()
    {
        auto& c = f->c();
        f->startRound(255);
        f->rt.pumpActions.push_back([&] { c.frmMain.widget()->close(); });
        tick();
        QCOMPARE(f->rt.endCalls, 1);
        // Ending is only counted here and the process lives on, so the tick itself has to stop
        // after its pump. The unlit bit and the empty total show that it did.
        QCOMPARE(f->rt.callsAfterEnd, 0);
        QVERIFY(!f->redLit(0));
        QVERIFY(c.lblRedTotal.caption().isEmpty());
    }

    void aTickInsideAnotherTicksPumpKeepsTheStepInRange()
    {
        auto& c = f->c();
        f->startRound(255);
        // Six ticks bring the step to 7, so the next one decides the bit worth 2 and the one after
        // it the last bit.
        for (int t = 0; t < 6; ++t)
            tick();
        // A tick that falls due while one is in its pump is dropped, so no bit is
        // decided twice and the round still completes on the eighth decision.
        bool nested = true;
        // The flag starts as true and turns false only if the inner tick is refused.
        f->rt.pumpActions.push_back([&] { nested = c.timer1.raiseTick(); });
        tick();
        QVERIFY(!nested);
        QCOMPARE(int(f->state.RedStep), 8);
        // The sum is 255 without its last bit. Had the inner tick counted too, the step would be
        // past 8 here.
        QCOMPARE(int(f->state.RedSum), 254);
        tick();
        QCOMPARE(int(f->state.RedSum), 255);
        QCOMPARE(f->litValue(c.cmdRed, c.imgRed1.picture()), 255);
        QCOMPARE(c.frmMain.height(), 6270);
    }
};

QTEST_MAIN(TstOpponent)
#include "tst_opponent.moc"
