// SPDX-License-Identifier: MIT
// The text functions the rules print with: numbers as the game writes them,
// the summary's number pattern, hexadecimal and dates.
#include "platform/text.h"

#include <QLocale>
#include <QTest>

using platform::dateText;
using platform::formatNumber;
using platform::hexText;
using platform::numberText;
using platform::Pattern;

// Checks the number, hexadecimal and date functions against tables of expected text. Qt Test runs
// each slot once per row added by the slot of the same name ending in _data, and QFETCH reads a
// cell by column name, so names and types must agree between the two. Most slots only compare one
// call with its text. The two that change the process-wide default locale put the C locale back
// before comparing, because a failed QCOMPARE returns from the slot at once and would leave the
// changed locale to the tests after it.
class TstText : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void numberTextOfDoubles_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The first place belongs to the sign: a blank for zero and above, a minus below, so 2.0
        // gives a blank and then 2, while -1.5 starts with its minus.
        QTest::newRow("whole") << 2.0 << " 2";
        QTest::newRow("fraction") << 1.9 << " 1.9";
        QTest::newRow("below one keeps its zero") << 0.717 << " 0.717";
        QTest::newRow("last delay") << 0.01 << " 0.01";
        QTest::newRow("three places") << 1.805 << " 1.805";
        QTest::newRow("zero") << 0.0 << " 0";
        // Negative zero compares equal to 0.0 yet carries a sign bit, which a plain conversion
        // could print as a minus.
        QTest::newRow("negative zero has no sign") << -0.0 << " 0";
        QTest::newRow("negative") << -1.5 << "-1.5";
        QTest::newRow("large") << 86380.0 << " 86380";
    }
    void numberTextOfDoubles()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(numberText(value), text);
    }

    void numberTextOfIntegers_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << " 0";
        QTest::newRow("score") << qint64(95) << " 95";
        QTest::newRow("negative") << qint64(-7) << "-7";
        // The magnitude of this value is one more than qint64 can hold, so code that negates it to
        // print the digits would overflow.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
    }
    void numberTextOfIntegers()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        // qint64 is long long, while std::int64_t is plain long on some platforms; naming the type
        // picks the integer overload instead of leaving the call ambiguous.
        QCOMPARE(numberText(std::int64_t{value}), text);
    }

    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("text");
        const int fixed = int(Pattern::Fixed3);
        const int upTo = int(Pattern::UpTo3);
        QTest::newRow("fixed pads") << 2.5 << fixed << "2.500";
        QTest::newRow("fixed zero") << 0.0 << fixed << "0.000";
        QTest::newRow("fixed rounds up") << 3.16315 << fixed << "3.163";
        QTest::newRow("fixed rounds at last place") << 1.23456 << fixed << "1.235";
        QTest::newRow("fixed below one") << 0.25 << fixed << "0.250";
        QTest::newRow("fixed large") << 12345.6789 << fixed << "12345.679";
        // Rounding to three places leaves nothing but zeros, so the sign has to be decided after
        // rounding, not from the input.
        QTest::newRow("fixed tiny negative has no sign") << -0.0001 << fixed << "0.000";
        QTest::newRow("upto drops zeros") << 300.5 << upTo << "300.5";
        QTest::newRow("upto whole drops point") << 3.0 << upTo << "3";
        QTest::newRow("upto rounds") << 3.16315789 << upTo << "3.163";
        // Rounding comes first, giving 1.000; then the zeros go, and the point with them.
        QTest::newRow("upto near whole") << 1.0004 << upTo << "1";
        QTest::newRow("upto zero") << 0.0 << upTo << "0";
        QTest::newRow("upto two places") << 2.25 << upTo << "2.25";
    }
    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(int, pattern);
        QFETCH(QString, text);
        // Inside the class the plain name finds this slot, which takes no arguments; the leading
        // colons reach the function under test.
        QCOMPARE(::formatNumber(value, Pattern(pattern)), text);
    }

    void hexText_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "0";
        // Values below 16 give a single digit, with no zero put in front.
        QTest::newRow("fifteen") << 15 << "F";
        QTest::newRow("sixteen") << 16 << "10";
        QTest::newRow("upper case") << 0xab << "AB";
        QTest::newRow("largest") << 255 << "FF";
    }
    void hexText()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(::hexText(std::uint8_t(value)), text);
    }

    // The date must read the same whatever locale the program runs under.
    void dateText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US") << "en_US" << QDate(2000, 2, 14) << "2/14/2000";
        QTest::newRow("en_US two-digit month, day")
            << "en_US" << QDate(2026, 12, 22) << "12/22/2026";
        // The month stays first even where the locale's own order is day first.
        QTest::newRow("en_GB day first") << "en_GB" << QDate(2026, 12, 22) << "12/22/2026";
        QTest::newRow("de_DE dots") << "de_DE" << QDate(2026, 1, 5) << "1/5/2026";
        QTest::newRow("ar_EG Arabic-Indic digits") << "ar_EG" << QDate(2000, 2, 14) << "2/14/2000";
        QTest::newRow("fa_IR Persian digits") << "fa_IR" << QDate(2026, 12, 31) << "12/31/2026";
        QTest::newRow("C leap day") << "C" << QDate(2028, 2, 29) << "2/29/2028";
    }
    void dateText()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        // Taken while the row's locale is the default, and compared only after the reset.
        const QString got = ::dateText(date);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(got, text);
    }

    // What the player reads in the locale's digits and decimal separator,
    // never grouped; the locale-free functions stay as they are under any
    // default locale, for the texts programs read back.
    void numbersInALocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("number"); // numberText
        QTest::addColumn<QString>("fixed");  // formatNumber, Fixed3
        QTest::addColumn<QString>("upTo");   // formatNumber, UpTo3
        // clang-format off
        QTest::newRow("C") << "C" << 1.805 << " 1.805" << "1.805" << "1.805";
        QTest::newRow("en_US") << "en_US" << 3215.799 << " 3215.799" << "3215.799" << "3215.799";
        // With four digits before the separator, grouping would show here as 3.215,799.
        QTest::newRow("de_DE comma, no grouping") << "de_DE" << 3215.799 << " 3215,799" << "3215,799" << "3215,799";
        QTest::newRow("fr_FR comma") << "fr_FR" << 1.09 << " 1,09" << "1,090" << "1,09";
        QTest::newRow("ru_RU negative") << "ru_RU" << -1.5 << "-1,5" << "-1,500" << "-1,5";
        QTest::newRow("el_GR whole") << "el_GR" << 2.0 << " 2" << "2,000" << "2";
        QTest::newRow("ar_EG own digits") << "ar_EG" << 62.25 << " \u0666\u0662\u066b\u0662\u0665"
            << "\u0666\u0662\u066b\u0662\u0665\u0660" << "\u0666\u0662\u066b\u0662\u0665";
        // clang-format on
    }
    // The first half passes the locale as an argument; the second makes it the default and calls
    // the overloads that take none.
    void numbersInALocale()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, number);
        QFETCH(QString, fixed);
        QFETCH(QString, upTo);
        const QLocale l(locale);
        QCOMPARE(platform::numberText(value, l), number);
        QCOMPARE(platform::formatNumber(value, Pattern::Fixed3, l), fixed);
        QCOMPARE(platform::formatNumber(value, Pattern::UpTo3, l), upTo);
        QCOMPARE(platform::numberText(std::int64_t{-12}, l),
                 platform::localized(QStringLiteral("-12"), l));
        QLocale::setDefault(l);
        // Joined into one string so that all three calls run before the reset. For the de_DE row
        // it is a blank followed by 3215.7993215.7991234, with points and no commas.
        const QString plain = platform::numberText(value) +
                              platform::formatNumber(value, Pattern::Fixed3) +
                              platform::plainText(std::int64_t{1234});
        QLocale::setDefault(QLocale::c());
        QCOMPARE(plain, platform::numberText(value, QLocale::c()) +
                            platform::formatNumber(value, Pattern::Fixed3, QLocale::c()) +
                            QStringLiteral("1234"));
    }
};

// Runs without a GUI application, as text functions need no window system.
QTEST_GUILESS_MAIN(TstText)
#include "tst_text.moc"
