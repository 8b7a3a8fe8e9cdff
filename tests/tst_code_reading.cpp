// SPDX-License-Identifier: MIT
// The keeper's side: reading a validation code back and judging whether the game
// could have written it.
#include "code_examples.h"
#include "code_oracle.h"
#include "scoring/code_writer.h"
#include "scoring/schedule.h"
#include "scoring/validation_code.h"

#include <QRegularExpression>
#include <QTest>

using scoring::Refusal;
using scoring::Verdict;
using testing::codeFor;
using testing::codeOracle;
using testing::kExample;
using testing::kWorking;
using testing::written;

// Table cells are stored by meta-type; that is how an enum such as Refusal gets from addColumn()
// to QFETCH.
Q_DECLARE_METATYPE(scoring::Verdict)
Q_DECLARE_METATYPE(scoring::Refusal)

namespace {

// Positions count from 1, as in the row names below, and must lie within the record. The record is
// taken by value, so kWorking itself stays as it is. For example, withChar(kWorking, 8, '6') turns
// the recorded score 95 into 96.
QByteArray withChar(QByteArray working, int position, char c)
{
    working[position - 1] = c;
    return working;
}

// Holds a result against codeOracle(), which returns an empty text when it finds no problem. A
// failing QVERIFY2 marks the test as failed but returns from this helper alone, so the calling
// slot runs on.
void verifySound(QByteArrayView input, const scoring::Decoded& d)
{
    const QString problem = codeOracle(input, d);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

} // namespace

// The slots go from codes that must be accepted, through those refused for their form and those
// whose record breaks a rule, to single digits changed and the wording of refusals. Where a slot
// names an exact refusal for a code with one thing wrong, it also fixes the order of the checks in
// decode().
class TstCodeReading : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Each row is the same code in a different wrapping, and all of them have to give the very
    // same reading and record.
    void readsTheExample_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("as written") << kExample;
        QTest::newRow("line break at the end") << kExample + "\n";
        // The cut after 40 characters leaves 31 digits on the first line, an odd count, so the
        // blanks have to go before digits are taken in pairs.
        QTest::newRow("wrapped by a mail program")
            << kExample.left(40) + "\r\n  " + kExample.mid(40);
        QTest::newRow("blanks around") << " \t" + kExample + " ";
        QByteArray lower = kExample;
        lower.replace("0C", "0c").replace("0F", "0f").replace("1D", "1d");
        // Digits are accepted in either case, but the x between the parts is not: malformed_data()
        // has a row with capital X that is refused.
        QTest::newRow("lower-case digits") << lower;
        // Three things stand between the halves here: the soft break, the line break and the quote
        // mark of the second line.
        QTest::newRow("quoted, with a soft break")
            << "> " + kExample.left(40) + "=\r\n> " + kExample.mid(40);
    }
    void readsTheExample()
    {
        QFETCH(QByteArray, code);
        const scoring::Decoded d = scoring::decode(QByteArrayView(code));
        // QVERIFY2 leaves the slot when the code is refused and prints the reason, so the fields
        // below are compared just for a code that was read.
        QVERIFY2(d.ok(), qPrintable(d.reason));
        QCOMPARE(d.refusal, Refusal::None);
        QCOMPARE(d.reading.clearScore, QByteArray("95"));
        QCOMPARE(d.reading.clearTime, QByteArray("300.5"));
        // The unscrambled record, with the drawn digits still around it: six before the score and
        // nine after the percent sign.
        QCOMPARE(d.reading.working, kWorking);
        // The fields are text cut from the record. The record values further down are the same
        // data turned into numbers and a date.
        QCOMPARE(d.reading.fields.score, QStringLiteral("95"));
        QCOMPARE(d.reading.fields.time, QStringLiteral("300.5"));
        QCOMPARE(d.reading.fields.version, QStringLiteral(QUILLORN_VERSION));
        QCOMPARE(d.reading.fields.date, QStringLiteral("2/14/2000"));
        QCOMPARE(d.reading.fields.share, QStringLiteral("75%"));
        QCOMPARE(d.record.score, 95);
        QCOMPARE(d.record.totalTime, 300.5);
        QCOMPARE(d.record.timeText, QStringLiteral("300.5"));
        QCOMPARE(d.record.version, QStringLiteral(QUILLORN_VERSION));
        QCOMPARE(d.record.played, QDate(2000, 2, 14));
        QCOMPARE(d.record.keyboardShare, 75);
        verifySound(code, d);
    }

    // Codes the game can write, at the edges of what it can write.
    void consistent_data()
    {
        QTest::addColumn<QByteArray>("code");
        // 2000 is a leap year although it divides by 100, since it divides by 400 as well. 29
        // February 2001 is refused in tampered_data().
        QTest::newRow("leap day") << written(95, 300.5, QStringLiteral("2/29/2000"));
        QTest::newRow("two-digit month and day")
            << written(95, 300.5, QStringLiteral("12/31/1999"));
        QTest::newRow("share 0") << written(95, 300.5, QStringLiteral("2/14/2000"), 0);
        QTest::newRow("share 100") << written(95, 300.5, QStringLiteral("2/14/2000"), 100);
        QTest::newRow("whole seconds") << written(95, 300.0);
        // The smallest time above zero that three decimal places can hold.
        QTest::newRow("a thousandth") << written(90, 0.001);
        QTest::newRow("past the kept round times") << written(250, 1400.25);
        // 90 is the lowest score taken; tampered_data() has 89 refused as ScoreTooLow.
        QTest::newRow("lowest score") << written(90, 100.0);
    }
    void consistent()
    {
        QFETCH(QByteArray, code);
        const scoring::Decoded d = scoring::decode(QByteArrayView(code));
        QVERIFY2(d.ok(), qPrintable(d.reason));
        verifySound(code, d);
    }

    // The date is what lies between the version and the last field, blanks included. So the record
    // does not fail with Refusal::Fields for having too many parts, and the refusal can name the
    // date as the trouble.
    void dateWithBlanksIsReadWholeAndRefused()
    {
        // Spelled out in full: 294174 is drawn, 95 is the score, and after the share 100% come the
        // nine drawn digits 503861708.
        const QByteArray working =
            "29417495 300.5 " QUILLORN_VERSION " Mon 14 Feb 2000 100%503861708";
        const QByteArray code = codeFor("95", "300.5", working);
        const scoring::Decoded d = scoring::decode(QByteArrayView(code));
        QCOMPARE(d.refusal, Refusal::DateForm);
        QCOMPARE(d.reading.fields.version, QStringLiteral(QUILLORN_VERSION));
        QCOMPARE(d.reading.fields.date, QStringLiteral("Mon 14 Feb 2000"));
        QCOMPARE(d.reading.fields.share, QStringLiteral("100%"));
        verifySound(code, d);
    }

    // Each row breaks the form of the code itself, so it is refused as Malformed, and not as
    // Inconsistent like the rows of tampered_data().
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<Refusal>("refusal");
        QByteArray noX = kExample, capitalX = kExample, notHex = kExample;
        noX.replace('x', "");
        capitalX.replace('x', 'X');
        notHex[notHex.size() - 1] = 'G';
        const QByteArray hex = kExample.mid(8); // from the second "x" on
        // Nothing at all and nothing but blanks give the same refusal, so blanks are dropped
        // before the test for emptiness.
        QTest::newRow("empty") << QByteArray() << Refusal::Empty;
        QTest::newRow("only blanks") << QByteArray(" \n\t ") << Refusal::Empty;
        QTest::newRow("no x") << noX << Refusal::Separators;
        // Without its first three characters the code begins at 300.5x, which leaves one
        // separator.
        QTest::newRow("one x") << kExample.mid(3) << Refusal::Separators;
        // The x at the end is no hexadecimal digit either, but the separators are counted first.
        QTest::newRow("three x") << kExample + "x" << Refusal::Separators;
        QTest::newRow("capital X") << capitalX << Refusal::Separators;
        // 83 digits remain, all of them valid, so the odd count is the one thing wrong.
        QTest::newRow("odd number of digits") << kExample.chopped(1) << Refusal::OddLength;
        QTest::newRow("not a hexadecimal digit") << notHex << Refusal::HexDigit;
        // The NUL takes the place of one digit, so the length stays the same. The view carries its
        // size, and the reader must go on past the NUL and not take it for the end.
        QTest::newRow("NUL byte") << kExample.left(20) + QByteArray(1, '\0') + kExample.mid(21)
                                  << Refusal::HexDigit;
        QTest::newRow("UTF-8 letter")
            << kExample.left(20) + "\xc3\xa9" + kExample.mid(22) << Refusal::HexDigit;
        QTest::newRow("no digits after the second x")
            << QByteArray("95x300.5x") << Refusal::NoRecord;
        // The text begins with x, so there are two separators but nothing before the first.
        QTest::newRow("empty score") << kExample.mid(2) << Refusal::ClearScoreForm;
        QTest::newRow("score with a point") << "9.5" + kExample.mid(2) << Refusal::ClearScoreForm;
        QTest::newRow("score with a leading 0") << "0" + kExample << Refusal::ClearScoreForm;
        QTest::newRow("score with a sign") << "+" + kExample << Refusal::ClearScoreForm;
        // One more than 2147483647, the largest signed 32-bit number, which timeBound_data() uses
        // as a score that is accepted.
        QTest::newRow("score beyond 32 bits")
            << "2147483648x300.5" + hex << Refusal::ClearScoreForm;
        // Times have at most three decimal places and no trailing 0, so each time has a single
        // spelling: 300.5 is right, while 300.50 and 300.5000 are not.
        QTest::newRow("time with four places") << "95x300.5000" + hex << Refusal::ClearTimeForm;
        QTest::newRow("time with a trailing 0") << "95x300.50" + hex << Refusal::ClearTimeForm;
        QTest::newRow("time with a leading 0") << "95x0300.5" + hex << Refusal::ClearTimeForm;
        QTest::newRow("negative time") << "95x-300.5" + hex << Refusal::ClearTimeForm;
        QTest::newRow("time in exponent form") << "95x3e2" + hex << Refusal::ClearTimeForm;
        QTest::newRow("time without digits after the point")
            << "95x300." + hex << Refusal::ClearTimeForm;
        QTest::newRow("time with a comma") << "95x300,5" + hex << Refusal::ClearTimeForm;
        // 48 digits are 24 bytes. The count is even, so OddLength cannot be what refuses them.
        QTest::newRow("too short for five fields") << kExample.left(9 + 48) << Refusal::Length;
        // 202 digits are 101 bytes; again they are even in number and all valid, which leaves the
        // length as the reason.
        QTest::newRow("longer than CodeBytes")
            << "95x300.5x" + QByteArray(202, '0') << Refusal::Length;
    }
    void malformed()
    {
        QFETCH(QByteArray, code);
        QFETCH(Refusal, refusal);
        const scoring::Decoded d = scoring::decode(QByteArrayView(code));
        QCOMPARE(d.verdict, Verdict::Malformed);
        QCOMPARE(d.refusal, refusal);
        verifySound(code, d);
    }

    // Codes changed by someone who knows the scramble, or written for another game:
    // the record's own rules catch them, each with its own refusal.
    void tampered_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<Refusal>("refusal");
        // Puts a record of the test's choosing behind the unchanged clear part 95x300.5x.
        const auto code = [](const QByteArray& working) { return codeFor("95", "300.5", working); };
        // Changes the date alone; score and time agree with the clear part, so no earlier check
        // can refuse the code.
        const auto dated = [](const char* date) {
            return written(95, 300.5, QString::fromLatin1(date));
        };
        // The record still says 95 while the clear part says 96. The two copies have to agree.
        QTest::newRow("clear score raised")
            << codeFor("96", "300.5", kWorking) << Refusal::ScoreMismatch;
        QTest::newRow("clear time lowered")
            << codeFor("95", "200.5", kWorking) << Refusal::TimeMismatch;
        // The same mismatch from the other side: position 8 is the 5 of the recorded 95.
        QTest::newRow("recorded score changed")
            << code(withChar(kWorking, 8, '6')) << Refusal::ScoreMismatch;
        QTest::newRow("recorded time changed")
            << code(withChar(kWorking, 14, '4')) << Refusal::TimeMismatch;
        // Positions 1 to 6 and 34 to 42 hold the drawn digits, 294174 and 503861708. This row and
        // the next put something else at one of them.
        QTest::newRow("leading character not a digit")
            << code(withChar(kWorking, 2, 'a')) << Refusal::PaddingNotDigits;
        QTest::newRow("trailing character not a digit")
            << code(withChar(kWorking, 42, '%')) << Refusal::PaddingNotDigits;
        // Position 1 is a 2, so a 2 at position 2 makes the pair that the drawing rules out.
        QTest::newRow("leading neighbours equal")
            << code(withChar(kWorking, 2, '2')) << Refusal::LeadingRepeat;
        // Position 34 is a 5, so the record now has 55 after the percent sign.
        QTest::newRow("trailing neighbours equal")
            << code(withChar(kWorking, 35, '5')) << Refusal::TrailingRepeat;
        // Position 6, next to the score, is the first one drawn. Its neighbour is a 7, so the 0
        // does not also break the rule on equal neighbours.
        QTest::newRow("first digit drawn is 0")
            << code(withChar(kWorking, 6, '0')) << Refusal::FirstDigitZero;
        // Positions 1 and 34 are now both 2. The digit after position 34 is a 0, so no equal
        // neighbours come up first.
        QTest::newRow("first trailing equals position 1")
            << code(withChar(kWorking, 34, '2')) << Refusal::TrailingRepeatsLeading;
        // Position 22 is the first slash of the date. The expected refusal is ControlCharacter and
        // not DateForm, so characters are checked before the date's form.
        QTest::newRow("control character in the date")
            << code(withChar(kWorking, 22, '\x1b')) << Refusal::ControlCharacter;
        QTest::newRow("DEL in the date")
            << code(withChar(kWorking, 22, '\x7f')) << Refusal::ControlCharacter;
        // Position 20 is the blank between version and date; without it the two run together into
        // one field.
        QTest::newRow("four fields") << code(withChar(kWorking, 20, '_')) << Refusal::Fields;
        // The two blanks in a row leave an empty field between them, and that is refused like a
        // missing one.
        QTest::newRow("empty date")
            << code("29417495 300.5 " QUILLORN_VERSION "  75%503861708") << Refusal::Fields;
        QTest::newRow("empty version")
            << code("29417495 300.5  2/14/2000 75%503861708") << Refusal::Fields;
        // The recorded score reads a5. Its form is checked before it is compared with the clear
        // 95, else this would be a ScoreMismatch.
        QTest::newRow("recorded score not a number")
            << codeFor("95", "300.5", withChar(kWorking, 7, 'a')) << Refusal::RecordScoreForm;
        // After the six drawn digits 294174 the score reads 095. It has the same value as 95, but
        // its spelling is refused.
        QTest::newRow("recorded score with a leading 0")
            << code("294174095 300.5 " QUILLORN_VERSION " 2/14/2000 75%503861708")
            << Refusal::RecordScoreForm;
        QTest::newRow("recorded time with a trailing 0")
            << code("29417495 300.50 " QUILLORN_VERSION " 2/14/2000 75%503861708")
            << Refusal::RecordTimeForm;
        // Pads the minor number to two digits, as in 7 to "08" or 12 to "13". Without the padding,
        // a small minor would test the missing 0 and not the next version.
        const QString next = QStringLiteral("%1.%2")
                                 .arg(QUILLORN_VERSION_MAJOR)
                                 .arg(QUILLORN_VERSION_MINOR + 1, 2, 10, QLatin1Char('0'));
        QTest::newRow("the next version")
            << written(95, 300.5, QStringLiteral("2/14/2000"), 75, next) << Refusal::Version;
        // As a number this equals the right version, so the version must be compared as text.
        QTest::newRow("the version with a 0 more")
            << written(95, 300.5, QStringLiteral("2/14/2000"), 75,
                       QStringLiteral(QUILLORN_VERSION "0"))
            << Refusal::Version;
        // A version written as a number loses the minor's leading 0.
        if (QUILLORN_VERSION_MINOR < 10)
            QTest::newRow("version without its 0")
                << written(95, 300.5, QStringLiteral("2/14/2000"), 75,
                           QStringLiteral("%1.%2")
                               .arg(QUILLORN_VERSION_MAJOR)
                               .arg(QUILLORN_VERSION_MINOR))
                << Refusal::Version;
        // Dates have one spelling: month, day and a four-digit year between slashes, with no
        // leading 0 in any of them.
        QTest::newRow("month with a leading 0") << dated("02/14/2000") << Refusal::DateForm;
        QTest::newRow("day with a leading 0") << dated("2/04/2000") << Refusal::DateForm;
        QTest::newRow("two-digit year") << dated("2/14/00") << Refusal::DateForm;
        QTest::newRow("five-digit year") << dated("2/14/20000") << Refusal::DateForm;
        QTest::newRow("year with a leading 0") << dated("2/14/0999") << Refusal::DateForm;
        QTest::newRow("day first with points") << dated("14.02.2000") << Refusal::DateForm;
        QTest::newRow("dashes") << dated("2-14-2000") << Refusal::DateForm;
        QTest::newRow("three-digit day") << dated("2/114/2000") << Refusal::DateForm;
        // The two bytes are the UTF-8 form of U+0662, a digit to Unicode but not to ASCII.
        QTest::newRow("Arabic-Indic digits") << dated("\xd9\xa2/14/2000") << Refusal::DateForm;
        // From here to day 0 the form is right, with digits and slashes in their places, but the
        // calendar has no such day. That gives NoSuchDate and not DateForm.
        QTest::newRow("30 February") << dated("2/30/2000") << Refusal::NoSuchDate;
        QTest::newRow("29 February of a common year") << dated("2/29/2001") << Refusal::NoSuchDate;
        QTest::newRow("month 13") << dated("13/1/2000") << Refusal::NoSuchDate;
        QTest::newRow("month 0") << dated("0/1/2000") << Refusal::NoSuchDate;
        QTest::newRow("day 0") << dated("1/0/2000") << Refusal::NoSuchDate;
        // Position 33 is the percent sign, so the share is left without its end.
        QTest::newRow("share without percent")
            << code(withChar(kWorking, 33, '5')) << Refusal::ShareForm;
        QTest::newRow("share above 100")
            << code("29417495 300.5 " QUILLORN_VERSION " 2/14/2000 101%503861708")
            << Refusal::ShareForm;
        QTest::newRow("share with a leading 0")
            << code("29417495 300.5 " QUILLORN_VERSION " 2/14/2000 075%503861708")
            << Refusal::ShareForm;
        QTest::newRow("share without digits")
            << code("29417495 300.5 " QUILLORN_VERSION " 2/14/2000 %503861708")
            << Refusal::ShareForm;
        // written() puts 89 in the clear part and in the record alike, so the two agree and just
        // the lower limit can refuse the code.
        QTest::newRow("score 89") << written(89, 300.5) << Refusal::ScoreTooLow;
        QTest::newRow("score 0") << written(0, 300.5) << Refusal::ScoreTooLow;
        QTest::newRow("no time at all") << written(95, 0.0) << Refusal::TimeNotPositive;
        // The same score with 300.5 is accepted in readsTheExample(), so it is the time that goes
        // too far.
        QTest::newRow("a time no game of 95 takes") << written(95, 5000.0) << Refusal::TooSlow;
    }
    void tampered()
    {
        QFETCH(QByteArray, code);
        QFETCH(Refusal, refusal);
        const scoring::Decoded d = scoring::decode(QByteArrayView(code));
        QCOMPARE(d.verdict, Verdict::Inconsistent);
        QCOMPARE(d.refusal, refusal);
        verifySound(code, d);
    }

    // The longest time each score allows, to the thousandth, and one thousandth more.
    void timeBound_data()
    {
        QTest::addColumn<int>("score");
        for (int score : {90, 99, 100, 150, 201, 1000, 2147483647})
            QTest::addRow("%d", score) << score;
    }
    void timeBound()
    {
        QFETCH(int, score);
        const double allowed = scoring::allowedTotalTime(score);
        // The limit has to leave some room above the longest time the schedule gives, not merely
        // equal it.
        QVERIFY(allowed > scoring::longestTotalTime(score));
        // Rounds down to what a code can hold, three decimal places. A limit of 1234.5678, say,
        // would give 1234.567, which is within it, while 1234.568 in the next step is already
        // beyond.
        const double within = std::floor(allowed * 1000) / 1000;
        const scoring::Decoded in = scoring::decode(QByteArrayView(written(score, within)));
        QVERIFY2(in.ok(), qPrintable(in.reason));
        const scoring::Decoded out =
            scoring::decode(QByteArrayView(written(score, within + 0.001)));
        QCOMPARE(out.refusal, Refusal::TooSlow);
    }

    // Every refusal has a slug of its own, in lower case words joined by "-".
    void slugsAreDistinct()
    {
        const QRegularExpression form(QStringLiteral("^[a-z]+(-[a-z]+)*$"));
        QSet<QString> seen;
        QCOMPARE(scoring::slug(Refusal::None), QLatin1StringView());
        // Walks the refusals by number, so Empty has to stay the first after None, TooSlow the
        // last, and the values between without gaps. A refusal added after TooSlow needs this
        // bound moved.
        for (int r = int(Refusal::Empty); r <= int(Refusal::TooSlow); ++r) {
            const QString slug = scoring::slug(Refusal(r));
            // An empty slug does not match the form, so a refusal that has been given no slug
            // fails here.
            QVERIFY2(form.match(slug).hasMatch(), qPrintable(QString::number(r)));
            QVERIFY2(!seen.contains(slug), qPrintable(slug));
            seen.insert(slug);
        }
        QCOMPARE(scoring::slug(Refusal::Version), QLatin1StringView("bad-version"));
        QCOMPARE(scoring::slug(Refusal::TooSlow), QLatin1StringView("too-slow"));
    }

    // One hexadecimal digit changed by hand, where the checks can see it.
    void flippedDigit_data()
    {
        // The 9 in the rows skips the clear part 95x300.5x. Digit i of the rest, counted from 0,
        // belongs to byte i / 2 + 1: 13 is in byte 7, the first of the score, and 64 is in byte
        // 33, the percent sign.
        QTest::addColumn<int>("index"); // in the whole code
        QTest::addColumn<char>("digit");
        QTest::newRow("byte 1, which unscrambles every other") << 9 + 0 << '2';
        QTest::newRow("a leading digit's byte") << 9 + 2 << '1';
        QTest::newRow("the score's byte") << 9 + 13 << '0';
        QTest::newRow("the time's byte") << 9 + 19 << 'A';
        QTest::newRow("the share's percent byte") << 9 + 64 << '0';
        QTest::newRow("the last byte, which gives position 1") << 9 + 82 << '1';
        QTest::newRow("the clear score") << 0 << '8';
        QTest::newRow("the clear time") << 5 << '1';
    }
    void flippedDigit()
    {
        QFETCH(int, index);
        QFETCH(char, digit);
        QByteArray code = kExample;
        // Guards the table: if the example's digits change, a row could write the digit that is
        // already there and test nothing.
        QVERIFY(code[index] != digit);
        code[index] = digit;
        const scoring::Decoded d = scoring::decode(QByteArrayView(code));
        // Which check catches the change differs from row to row, so just the refusal itself is
        // asked for.
        QVERIFY(!d.ok());
        verifySound(code, d);
    }

    // A refusal names the character as a person reads it, and where it is.
    void namesTheCharacterRefused_data()
    {
        QTest::addColumn<QByteArray>("character");
        // Counted from 1, from the first digit after the second x.
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("named");
        QTest::newRow("a letter") << QByteArray("g") << 6 << QStringLiteral("the letter g");
        QTest::newRow("a capital letter") << QByteArray("G") << 1 << QStringLiteral("the letter G");
        QTest::newRow("punctuation") << QByteArray(",") << 10 << QStringLiteral("the comma");
        QTest::newRow("a quote") << QByteArray("\"") << 2 << QStringLiteral("the double quote");
        QTest::newRow("beyond ASCII")
            << QByteArray("\xc3\xa9") << 3 << QStringLiteral("the character U+00E9");
        // UTF-16 needs two units for this character, but it must be named as one.
        QTest::newRow("beyond the BMP")
            << QByteArray("\xf0\x9f\x98\x80") << 4 << QStringLiteral("the character U+1F600");
        QTest::newRow("a control character")
            << QByteArray("\x07") << 5 << QStringLiteral("the control character U+0007");
        QTest::newRow("NUL") << QByteArray(1, '\0') << 7
                             << QStringLiteral("the control character U+0000");
        // This byte cannot occur in UTF-8, so it is named as the replacement character.
        QTest::newRow("not UTF-8")
            << QByteArray("\xff") << 8 << QStringLiteral("the character U+FFFD");
    }
    void namesTheCharacterRefused()
    {
        QFETCH(QByteArray, character);
        QFETCH(int, place);
        QFETCH(QString, named);
        const qsizetype hex = kExample.lastIndexOf('x') + 1;
        QByteArray code = kExample;
        // One digit gives way to all bytes of the character. With the two bytes of U+00E9 the part
        // grows from 84 to 85, yet HexDigit is expected, so the digits are checked before their
        // count.
        code.replace(hex + place - 1, 1, character);
        const scoring::Decoded d = scoring::decode(QByteArrayView(code));
        QCOMPARE(d.refusal, Refusal::HexDigit);
        QCOMPARE(d.reason,
                 QStringLiteral("%1 at place %2 of the hexadecimal part is not 0-9 or A-F")
                     .arg(named)
                     .arg(place));
        verifySound(code, d);
    }

    // decode() takes text as well as bytes, and both have to judge a code alike.
    void textInputReadsLikeBytes()
    {
        QVERIFY(scoring::decode(QStringView(QString::fromLatin1(kExample))).ok());
        // The low byte of this character is that of the letter C. A reader that narrowed text to
        // bytes by dropping the high one would see a valid digit here.
        const QString wide = QString::fromLatin1(kExample).replace(20, 1, QChar(0x0100 + 'C'));
        QCOMPARE(scoring::decode(QStringView(wide)).verdict, Verdict::Malformed);
    }
};

// The include below brings in what moc makes of the class; it is needed because the class with
// Q_OBJECT stands in a .cpp file and not in a header.
QTEST_GUILESS_MAIN(TstCodeReading)
#include "tst_code_reading.moc"
