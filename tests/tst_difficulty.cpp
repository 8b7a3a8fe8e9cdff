// SPDX-License-Identifier: MIT
// The difficulty levels: the level and the delay a game starts at, a whole game
// on the schedule the keeper's reader bounds times with, the aids Submit shows
// again, and Play Again after the last level.
#include "fixture_per_test.h"
#include "game/rules.h"
#include "main_fixture.h"
#include "scoring/schedule.h"

#include <QTest>

using testing::MainFixture;

// Plays rounds on the main window's controls and checks how the score at the start of a round sets
// its caption, its delay and the aids that can be seen. The tests write the score straight into
// the shared state where they need a given level, then start a round, raise timer ticks by hand,
// light bits and submit, in that order. One test instead wins round after round, so that the score
// grows as it does in play.
class TstDifficulty : public testing::FixturePerTest<MainFixture> {
    Q_OBJECT

  private Q_SLOTS:
    void levelsAtStart_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("bitValues");
        QTest::addColumn<bool>("redTotal");
        QTest::addColumn<bool>("blueTotal");
        // The delay before Start is 777 ms; a level sets it back to 2000.
        QTest::newRow("19") << 19 << "Difficulty: Normal" << 777 << true << true << true;
        // Only the exact threshold resets the delay, but the aids follow the score in between as
        // well: at 59 the bit values stay hidden while the delay keeps its 777.
        QTest::newRow("20") << 20 << "Difficulty: Vanishing Goal" << 2000 << true << true << true;
        QTest::newRow("21") << 21 << "Difficulty: Normal" << 777 << true << true << true;
        QTest::newRow("40") << 40 << "Difficulty: No Bit Values" << 2000 << false << true << true;
        QTest::newRow("59") << 59 << "Difficulty: Normal" << 777 << false << true << true;
        QTest::newRow("60") << 60 << "Difficulty: No Red Sum" << 2000 << false << false << true;
        // This level takes away no further aid, so its visible columns equal those of 60.
        QTest::newRow("80") << 80 << "Difficulty: No UnClicking" << 2000 << false << false << true;
        QTest::newRow("99") << 99 << "Difficulty: Normal" << 777 << false << false << true;
        QTest::newRow("100") << 100 << "Difficulty: No Blue Sum" << 2000 << false << false << false;
        QTest::newRow("120") << 120 << "Difficulty: Normal" << 777 << false << false << false;
    }
    void levelsAtStart()
    {
        QFETCH(int, score);
        QFETCH(QString, caption);
        QFETCH(int, interval);
        QFETCH(bool, bitValues);
        QFETCH(bool, redTotal);
        QFETCH(bool, blueTotal);
        auto& c = f->c();
        // Only a threshold changes the caption; between them it keeps what it had.
        f->state.Score = score;
        // Any delay other than 2000 would do here; it shows whether starting the round changed the
        // interval or left it alone.
        c.timer1.setInterval(777);
        f->startRound(50);
        QCOMPARE(c.lblDifficulty.caption(), caption);
        QCOMPARE(c.timer1.interval(), interval);
        QCOMPARE(c.lblDelay.caption(), game::rules::delayText(interval));
        QCOMPARE(c.imgBitValues.visible(), bitValues);
        QCOMPARE(c.lblRedTotal.visible(), redTotal);
        QCOMPARE(c.lblBlueTotal.visible(), blueTotal);
        // The goal is visible at the start of every row, 20 and above included, because no tick
        // has been raised yet.
        QVERIFY(c.lblGoal.visible());
    }

    // The keeper bounds a code's time by the same schedule the game plays.
    void wholeGameFollowsTheSharedSchedule()
    {
        auto& c = f->c();
        // The goals run from 1 to 206, so none is 0. The interval is not reset between rounds, so
        // each comparison also rests on the rounds before it.
        for (int won = 0; won <= 205; ++won) {
            f->startRound(1 + won % 255, 1000.0f);
            QCOMPARE(c.timer1.interval(), scoring::roundInterval(won));
            f->lightBits(1 + won % 255);
            f->submitAt(1001.0f);
            // Keeps the loop and the game in step: the next round must start at the score the
            // schedule is asked about.
            QCOMPARE(f->state.Score, won + 1);
        }
    }

    void submitShowsEveryAidAgain()
    {
        auto& c = f->c();
        f->state.Score = 100;
        f->startRound(7);
        c.timer1.raiseTick();
        c.timer1.raiseTick();
        // Confirms that the two ticks hid the goal; otherwise its return after Submit would prove
        // nothing.
        QVERIFY(!c.lblGoal.visible());
        f->lightBits(7);
        f->submitAt(1001.0f);
        QVERIFY(c.lblGoal.visible() && c.imgBitValues.visible());
        QVERIFY(c.lblBlueTotal.visible() && c.lblRedTotal.visible());
        QCOMPARE(f->state.Score, 101);
        // A correct answer brings the aids back and adds a point but leaves the caption alone, as
        // 101 is no threshold.
        QCOMPARE(c.lblDifficulty.caption(), QStringLiteral("Difficulty: No Blue Sum"));
    }

    void playAgainAfterTheLastLevel()
    {
        auto& c = f->c();
        f->state.Score = 100;
        f->startRound(7);
        c.timer1.raiseTick();
        c.timer1.raiseTick();
        // Lights 6 against a goal of 7, so the round is lost and Play Again follows a wrong
        // answer.
        f->lightBits(6);
        f->submitAt(1001.0f); // wrong
        c.cmdPlayAgain.click();
        QCOMPARE(c.lblDifficulty.caption(), QStringLiteral("Difficulty: Normal"));
        QCOMPARE(c.timer1.interval(), 2000);
        QVERIFY(c.lblGoal.visible() && c.imgBitValues.visible());
        QVERIFY(c.lblBlueTotal.visible() && c.lblRedTotal.visible());
        // A new round hides aids by the score, as the row for 100 shows. That all three stay
        // visible means the old score no longer counts.
        f->startRound(9);
        QVERIFY(c.imgBitValues.visible() && c.lblRedTotal.visible() && c.lblBlueTotal.visible());
    }
};

QTEST_MAIN(TstDifficulty)
#include "tst_difficulty.moc"
