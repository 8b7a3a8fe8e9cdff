// SPDX-License-Identifier: MIT
// The computer's delay over a game, and the longest time a game can take.
#include "scoring/schedule.h"

#include <QTest>

using namespace scoring;

// Checks the delay rule at three depths: one step from a delay to the next, the delay for a given
// number of wins, and the longest time that a whole score can take. The later tests build on the
// earlier ones, since the expected level total is summed with nextInterval and the growth check
// takes its step from roundInterval. Nothing is shared between the slots, so they can run in any
// order.
class TstSchedule : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void delayShrinksByFivePercent()
    {
        const int expected[] = {2000, 1900, 1805, 1715, 1629, 1548, 1471, 1397, 1327, 1261, 1198,
                                1138, 1081, 1027, 976,  927,  881,  837,  795,  755,  717};
        int interval = 2000;
        for (int wins = 0; wins <= 20; ++wins) {
            QCOMPARE(interval, expected[wins]);
            // The rounded delay is fed back, so rounding carries over: the tenth step gives 1261 *
            // 0.95 = 1197.95, hence 1198, while 2000 * 0.95^10 is about 1197.47 and would round to
            // 1197.
            interval = nextInterval(interval);
        }
    }

    void delaySettlesAtTenAfterTheLastLevel()
    {
        int interval = 2000;
        // The count is exact: 100 steps leave 11, and the last takes 11 * 0.95 = 10.45 down to 10.
        for (int wins = 0; wins < 101; ++wins)
            interval = nextInterval(interval);
        QCOMPARE(interval, 10);
        // 9.5 rounds to even, back up to 10: the delay never reaches 0.
        QCOMPARE(nextInterval(10), 10);
    }

    void nextIntervalRoundsTiesToEven_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("next");
        // This row and the next are both needed: rounding halves up would give 29 here, and
        // rounding them down would give 47 there.
        QTest::newRow("30 -> 28.5 -> 28") << 30 << 28;
        QTest::newRow("50 -> 47.5 -> 48") << 50 << 48;
        QTest::newRow("10 -> 9.5 -> 10") << 10 << 10;
        QTest::newRow("1 -> 0.95 -> 1") << 1 << 1;
    }
    void nextIntervalRoundsTiesToEven()
    {
        QFETCH(int, interval);
        QFETCH(int, next);
        QCOMPARE(nextInterval(interval), next);
    }

    void roundInterval_data()
    {
        QTest::addColumn<int>("won");
        QTest::addColumn<int>("interval");
        // The argument counts the rounds already won, so 0 stands for the first round.
        QTest::newRow("first round") << 0 << 2000;
        QTest::newRow("after one win") << 1 << 1900;
        QTest::newRow("last of the first level") << 19 << 755;
        QTest::newRow("vanishing goal") << 20 << 2000;
        QTest::newRow("one into it") << 21 << 1900;
        QTest::newRow("no bit values") << 40 << 2000;
        QTest::newRow("no red sum") << 60 << 2000;
        QTest::newRow("no unclicking") << 80 << 2000;
        QTest::newRow("last before the last level") << 99 << 755;
        QTest::newRow("no blue sum") << 100 << 2000;
        // The last reset is at 100, so 120 is twenty steps on from 2000, the final entry of the
        // table in delayShrinksByFivePercent.
        QTest::newRow("no reset at 120") << 120 << 717;
        QTest::newRow("settled 101 wins on") << 201 << 10;
        QTest::newRow("one short of settled") << 200 << 11;
        QTest::newRow("far on") << 100000 << 10;
        QTest::newRow("a negative count") << -1 << 2000;
    }
    void roundInterval()
    {
        QFETCH(int, won);
        QFETCH(int, interval);
        QCOMPARE(scoring::roundInterval(won), interval);
    }

    void startsLevelOnlyAtTheFiveThresholds()
    {
        QList<int> levels;
        // The range takes in -20, 0 and 120, multiples of 20 that must not count as level starts.
        for (int score = -20; score <= 300; ++score)
            if (startsLevel(score)) levels.append(score);
        QCOMPARE(levels, (QList<int>{20, 40, 60, 80, 100}));
    }

    // Eight ticks of each round's delay, summed in seconds.
    void longestTotalTime_data()
    {
        QTest::addColumn<qint64>("score");
        QTest::addColumn<double>("seconds");
        double level = 0; // the 20 rounds of a level that begins at 2000 ms
        for (int interval = 2000, k = 0; k < 20; ++k, interval = nextInterval(interval))
            level += 8 * interval / 1000.0;
        QTest::newRow("no round") << qint64(0) << 0.0;
        QTest::newRow("one round") << qint64(1) << 16.0;
        QTest::newRow("two rounds") << qint64(2) << 16.0 + 15.2;
        QTest::newRow("a level") << qint64(20) << level;
        // The 21st round is played with 20 wins, where the delay is back at 2000 ms, so it adds 16
        // s and not 8 * 717 / 1000 = 5.736 s.
        QTest::newRow("a level and a round") << qint64(21) << level + 16.0;
        // Four whole levels and ten rounds of the fifth.
        QTest::newRow("90") << qint64(90)
                            << 4 * level + 8 *
                                               (2000 + 1900 + 1805 + 1715 + 1629 + 1548 + 1471 +
                                                1397 + 1327 + 1261) /
                                               1000.0;
        QTest::newRow("a negative score") << qint64(-5) << 0.0;
    }
    void longestTotalTime()
    {
        QFETCH(qint64, score);
        QFETCH(double, seconds);
        QVERIFY2(qAbs(scoring::longestTotalTime(score) - seconds) < 1e-9,
                 qPrintable(QString::number(scoring::longestTotalTime(score), 'f', 6)));
    }

    // Past the table every round adds eight settled ticks, with no jump at its end.
    void longestTotalTimeGrowsByTheSettledDelay()
    {
        // Going from score to score + 1 adds the round played with score wins. Starting at 190
        // covers the last shrinking delays as well as the settled 10 ms from 201 on.
        for (qint64 score = 190; score < 400; ++score)
            QVERIFY(qAbs(scoring::longestTotalTime(score + 1) - scoring::longestTotalTime(score) -
                         8 * scoring::roundInterval(score) / 1000.0) < 1e-9);
        // Eight ticks of 10 ms make 0.08 s a round. The tolerance is wider because the total is
        // near 8e7 s, where neighbouring doubles lie about 1.5e-8 apart.
        QVERIFY(qAbs(scoring::longestTotalTime(1'000'000'000) - scoring::longestTotalTime(1000) -
                     (1'000'000'000 - 1000) * 0.08) < 1e-3);
    }
};

QTEST_GUILESS_MAIN(TstSchedule)
#include "tst_schedule.moc"
