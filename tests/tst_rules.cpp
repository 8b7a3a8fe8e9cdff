// SPDX-License-Identifier: MIT
#include "game/rules.h"

#include <QTest>

using namespace game::rules;

class TstRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void delayShrinksByFivePercent()
    {
        const int expected[] = {2000, 1900, 1805, 1715, 1629, 1548, 1471, 1397, 1327, 1261, 1198,
                                1138, 1081, 1027, 976,  927,  881,  837,  795,  755,  717};
        int interval = 2000;
        for (int wins = 0; wins <= 20; ++wins) {
            QCOMPARE(interval, expected[wins]);
            interval = nextInterval(interval);
        }
    }

    void delaySettlesAtTenAfterTheLastLevel()
    {
        int interval = 2000;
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

    void projectedScore_data()
    {
        QTest::addColumn<double>("average");
        QTest::addColumn<QString>("text");
        QTest::newRow("first win of 2.5 s") << 2.5 << "Projected Score: 137";
        QTest::newRow("exactly 2.0") << 2.0 << "Projected Score: 141";
        QTest::newRow("at the first threshold") << 5.736 << "Projected Score: < 121";
        QTest::newRow("slow") << 9.0 << "Projected Score: < 121";
        QTest::newRow("just below the first") << 5.7359 << "Projected Score: 121";
        QTest::newRow("very fast") << 0.2781 << "Projected Score: 180";
        QTest::newRow("instant") << 0.0 << "Projected Score: 180";
    }
    void projectedScore()
    {
        QFETCH(double, average);
        QFETCH(QString, text);
        QCOMPARE(projectedText(average), text);
    }

    void averageEqualToAThresholdDoesNotReachIt()
    {
        // The threshold of 122 computed the way the rule does, step by step.
        const double t122 = 5.736 * 0.95;
        QCOMPARE(::game::rules::projectedScore(t122), 121);
        QCOMPARE(::game::rules::projectedScore(std::nextafter(t122, 0.0)), 122);
    }

    void goalFromDraw_data()
    {
        QTest::addColumn<float>("draw");
        QTest::addColumn<int>("goal");
        QTest::newRow("zero") << 0.0f << 1;
        QTest::newRow("just below one") << std::nextafter(1.0f, 0.0f) << 255;
        QTest::newRow("half") << 0.5f << 128;
        QTest::newRow("a broken one still in range") << 1.0f << 255;
        QTest::newRow("a broken negative still in range") << -0.5f << 1;
    }
    void goalFromDraw()
    {
        QFETCH(float, draw);
        QFETCH(int, goal);
        QCOMPARE(int(::game::rules::goalFromDraw(draw)), goal);
    }

    void captionsAndStatusTexts()
    {
        QCOMPARE(roundCaption(5), QStringLiteral("Score: 5, Now playing round: 6"));
        QCOMPARE(delayText(2000), QStringLiteral("Computer Delay:  2 seconds"));
        QCOMPARE(delayText(1900), QStringLiteral("Computer Delay:  1.9 seconds"));
        QCOMPARE(speedText(2.5f, 2.5), QStringLiteral("Last: 2.500 , SPR: 2.500"));
    }
};

QTEST_GUILESS_MAIN(TstRules)
#include "tst_rules.moc"
