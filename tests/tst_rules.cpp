// SPDX-License-Identifier: MIT
// The pure rules as data tables: the projected score and its thresholds, the
// goal drawn from the random number, and the captions and status texts.
#include "game/heard.h"
#include "game/rules.h"

#include <QLocale>
#include <QTest>

using namespace game::rules;

// Checks the game's rules as plain functions, value in and number or text out, without a form,
// clock or fixture. The tables concentrate on borders, where a changed comparison or rounding step
// would show first. The only state the tests share is Qt's default locale, which the last one
// changes and sets again before it compares.
class TstRules : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void projectedScore_data()
    {
        QTest::addColumn<double>("average");
        QTest::addColumn<QString>("text");
        // The threshold starts at 5.736 for 121 and shrinks by a factor of 0.95 per point. After
        // 16 steps it is about 2.524, still above 2.5, and after 17 about 2.398, so the score is
        // 121 + 16 = 137.
        QTest::newRow("first win of 2.5 s") << 2.5 << "Projected Score: 137";
        QTest::newRow("exactly 2.0") << 2.0 << "Projected Score: 141";
        QTest::newRow("at the first threshold") << 5.736 << "Projected Score: < 121";
        QTest::newRow("slow") << 9.0 << "Projected Score: < 121";
        QTest::newRow("just below the first") << 5.7359 << "Projected Score: 121";
        QTest::newRow("very fast") << 0.2781 << "Projected Score: 180";
        // Zero lies below every threshold, so this row shows that the score stops at 180.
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
        // The full name is needed because the test slot of the same name hides the function inside
        // this class.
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
        // Draws outside the range from 0 up to 1 are held to 1 and 255, so the goal always fits
        // eight bits and is never 0.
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

    // The texts a player reads and hears write their numbers as the player's
    // locale does; the words still follow the exact values.
    void numbersInThePlayersLocale()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        const QStringList got{
            delayText(1805),
            speedText(1.09f, 1.09),
            summaryText(95, 300.5),
            summaryText(1, 1.0004),
            roundCaption(1234),
            game::heard::roundWon(2.5f),
            game::heard::bitToggled(128, true),
        };
        // The texts are collected first and the locale set back before comparing, since a failed
        // QCOMPARE returns at once and would leave German number formats to later tests.
        QLocale::setDefault(QLocale::c());
        // Speeds keep three decimals, as in 1,090, while the summary drops trailing zeros: 1.0004
        // rounds to 1 but is not exactly one, so it keeps the plural. Scores get no thousands
        // separator.
        QCOMPARE(got, (QStringList{
                          "Computer Delay:  1,805 seconds",
                          "Last: 1,090 , SPR: 1,090",
                          "You won 95 rounds in 300,5 seconds. 3,163 seconds per round.",
                          "You won 1 round in 1 seconds. 1 seconds per round.",
                          "Score: 1234, Now playing round: 1235",
                          "Round won in 2,5 seconds.",
                          "Your bit 128 on",
                      }));
    }
};

QTEST_GUILESS_MAIN(TstRules)
#include "tst_rules.moc"
