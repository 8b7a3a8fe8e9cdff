// SPDX-License-Identifier: MIT
// The validation code the game writes: the worked example byte for byte, the
// writer the other tests use, the random digits and their bounded redraws, the
// score threshold, the keyboard share, long and wide dates, and random games
// read back through the keeper's reader.
#include "code_examples.h"
#include "game/rules.h"
#include "scoring/code_writer.h"
#include "scoring/validation_code.h"
#include "main_fixture.h"

#include <QTest>

#include <limits>

#include <memory>
#include <random>

using testing::MainFixture;

// Checks the validation code from both ends: tests set up a finished game, script its random
// draws, let the game write the code into its text box, then compare the box and CodeBytes with
// expected bytes and decode the box again. The working text is six random digits, then score,
// time, version, date and keyboard share separated by blanks, then nine more digits. It is
// scrambled into CodeBytes from entry 1 on and shown as hex after the score and time. MainFixture
// is rebuilt for each test row, so draws, toggles and CodeBytes start afresh.
Q_DECLARE_METATYPE(scoring::Refusal)

namespace {

// What the box shows instead of a code when the score is below 90; the double blanks are part of
// the text.
const QString kTooLow =
    QStringLiteral("Sorry, you'll need at least a 90 to get on the scoreboard.  "
                   "Maybe more by now.  Check the website below.");
const QString kExampleCode = QString::fromLatin1(testing::kExample);
const QByteArray& kExampleWorking = testing::kWorking;
// In the order drawn, which is the reverse of the order written: each leading digit goes in front
// of those before it, so 4, 7, 1, 4, 9, 2 becomes 294174. The trailing digits are appended and
// read 503861708 as drawn.
const QList<int> kLeading = {4, 7, 1, 4, 9, 2};
const QList<int> kTrailing = {5, 0, 3, 8, 6, 1, 7, 0, 8};

// The draw that gives digit d.
float drawOf(int d) { return float((d + 0.5) / 10.0); }

// The scrambled bytes as the passes must leave them, written out from c1 .. cL.
QByteArray scrambledByFormula(const QByteArray& w)
{
    const qsizetype n = w.size();
    QByteArray out(n, '\0');
    // Needs at least two bytes. The last character comes first in clear, the middle ones are XORed
    // with it, and the final byte is last XOR first. In the worked example the text begins with
    // '2' and ends with '8', so the result starts with 0x38 and ends with 0x38 ^ 0x32 = 0x0A.
    out[0] = w[n - 1];
    for (qsizetype i = 1; i + 1 < n; ++i)
        out[i] = char(w[i] ^ w[n - 1]);
    out[n - 1] = char(w[n - 1] ^ w[0]);
    return out;
}

} // namespace

// Qt Test calls init and cleanup around each row, and both act on f. The helpers work on the
// current f: script queues digits, exampleGame sets up the worked example, and build writes the
// code and returns the text of the box.
class TstValidationCode : public QObject {
    Q_OBJECT
    std::unique_ptr<MainFixture> f;

    void script(const QList<int>& digits)
    {
        // Appends to the queue, so a test with its own digits has to clear the draws that
        // exampleGame queued.
        for (int d : digits)
            f->rt.draws.push_back(drawOf(d));
    }

    // The worked example's game and draws.
    void exampleGame()
    {
        // 150 key toggles of 200 in all give the example's share of 75%.
        f->state.Score = 95;
        f->state.TotalTime = 300.5;
        f->state.KeyToggles = 150;
        f->state.MouseToggles = 50;
        script(kLeading + kTrailing);
    }

    QString build()
    {
        game::BuildValidationCode(f->g());
        return f->c().txtValidationCode.text();
    }

    // CodeBytes holds exactly the scrambled working text, and nothing outside it.
    void verifyCodeBytes(const QByteArray& working)
    {
        const auto& bytes = f->state.CodeBytes;
        const QByteArray expected = scrambledByFormula(working);
        // Entry 0 stays unused: character i of the working text, counted from 0, is in entry i +
        // 1. A failed QCOMPARE leaves only this helper and the caller carries on, so a caller that
        // loops has to check for failure itself.
        QCOMPARE(bytes[0], std::uint8_t(0));
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(bytes[std::size_t(i + 1)], std::uint8_t(expected[i]));
        for (std::size_t i = std::size_t(working.size()) + 1; i < bytes.size(); ++i)
            QCOMPARE(bytes[i], std::uint8_t(0));
    }

    scoring::Decoded decodeBox()
    {
        return scoring::decode(QStringView(f->c().txtValidationCode.text()));
    }

  private Q_SLOTS:
    void init() { f = std::make_unique<MainFixture>(); }
    void cleanup() { f.reset(); }

    // Also the byte below 16 (01, 0C) and the byte 00 (position 37), each two digits.
    void workedExampleByteForByte()
    {
        exampleGame();
        // Counted as differences, because setting up the main window may already have reseeded or
        // drawn.
        const int reseeds = f->rt.reseeds, draws = f->rt.drawsTaken;
        QCOMPARE(build(), kExampleCode);
        QCOMPARE(f->rt.reseeds - reseeds, 1);
        // Six leading and nine trailing digits, one draw apiece as no digit repeats the one drawn
        // before it.
        QCOMPARE(f->rt.drawsTaken - draws, 15);
        verifyCodeBytes(kExampleWorking);
        // Position 37 holds '8', the fourth trailing digit, and the last character is '8' too, so
        // their XOR is 0. Entry 42 is the last one: the working text is 42 characters long.
        QCOMPARE(f->state.CodeBytes[37], std::uint8_t(0x00));
        QCOMPARE(f->state.CodeBytes[42], std::uint8_t(0x0A));

        const scoring::Decoded d = decodeBox();
        QVERIFY2(d.ok(), qPrintable(d.reason));
        QCOMPARE(d.reading.working, kExampleWorking);
        QCOMPARE(d.reading.fields.score, QStringLiteral("95"));
        QCOMPARE(d.reading.fields.time, QStringLiteral("300.5"));
        QCOMPARE(d.reading.fields.version, QStringLiteral(QUILLORN_VERSION));
        QCOMPARE(d.reading.fields.date, QStringLiteral("2/14/2000"));
        QCOMPARE(d.reading.fields.share, QStringLiteral("75%"));
    }

    // What the keeper's and the scoreboard's tests make codes with is the game's writer.
    void writerGivesTheWorkedExample()
    {
        const scoring::CodeValues values{.score = 95,
                                         .totalTime = 300.5,
                                         .version = QStringLiteral(QUILLORN_VERSION),
                                         .date = QStringLiteral("2/14/2000"),
                                         .keyboardShare = 75};
        // Padding takes the digits in the order they are written, not the order they are drawn,
        // hence 294174.
        const scoring::WrittenCode w =
            scoring::writeCode(values, scoring::Padding{"294174", "503861708"});
        QCOMPARE(w.text, kExampleCode);
        QCOMPARE(w.working, kExampleWorking);
        QCOMPARE(w.scrambled, scrambledByFormula(kExampleWorking));

        std::vector<float> draws;
        for (int d : kLeading + kTrailing)
            draws.push_back(drawOf(d));
        // The overload that draws for itself must take exactly these fifteen values: at() throws
        // if it asks for a sixteenth, and the final comparison fails if it leaves one over.
        std::size_t next = 0;
        QCOMPARE(scoring::writeCode(values, [&] { return draws.at(next++); }).text, kExampleCode);
        QCOMPARE(next, draws.size());
    }

    // The code's time and the summary's are one text.
    void timeTextIsTheSummarysPattern_data()
    {
        // These values are where two formatters could part ways: signed zero, a negative that
        // rounds to zero, a carry into the whole part as in 299.9996, a tie in the third place,
        // and values that are not finite. No text is fixed here; the two functions only have to
        // agree.
        QTest::addColumn<double>("seconds");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative zero") << -0.0;
        QTest::newRow("tiny negative") << -0.0001;
        QTest::newRow("half") << 300.5;
        QTest::newRow("rounds up to whole") << 299.9996;
        QTest::newRow("three places") << 1234.5678;
        QTest::newRow("tie") << 0.0005;
        QTest::newRow("large") << 4.0e6 + 0.125;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    void timeTextIsTheSummarysPattern()
    {
        QFETCH(double, seconds);
        QCOMPARE(scoring::timeText(seconds),
                 platform::formatNumber(seconds, platform::Pattern::UpTo3));
    }

    void gameOverPutsTheCodeInTheBox()
    {
        auto& c = f->c();
        f->state.Score = 95;
        f->state.TotalTime = 300.5;
        f->state.KeyToggles = 150;
        f->state.MouseToggles = 49; // the round below toggles one bit by mouse
        f->startRound(10, 100.0f);
        // Queued after startRound, so that a draw made while starting the round cannot use up the
        // code's digits.
        script(kLeading + kTrailing);
        f->lightBits(8);
        // This round is lost, with 8 lit where 10 was asked for. Its three seconds are not added:
        // the code still reads 95 rounds and 300.5 seconds.
        f->submitAt(103.0f);
        QCOMPARE(c.txtValidationCode.text(), kExampleCode);
        QVERIFY(c.txtValidationCode.enabled());
    }

    // A digit equal to the one drawn before is drawn again, so these extra draws
    // leave the example's code unchanged and are all consumed.
    void equalDigitIsDrawnAgain_data()
    {
        QTest::addColumn<QList<int>>("draws");
        // The digit before the first counts as 0, so a first draw of 0 is refused. The first
        // trailing digit is compared with the last one drawn, the 2 that opens the text, and not
        // with a neighbour in the text.
        QTest::newRow("first draw 0") << (QList<int>{0, 4, 7, 1, 4, 9, 2} + kTrailing);
        QTest::newRow("first draw 0 twice") << (QList<int>{0, 0, 4, 7, 1, 4, 9, 2} + kTrailing);
        QTest::newRow("within the leading") << (QList<int>{4, 7, 7, 1, 4, 4, 9, 2} + kTrailing);
        QTest::newRow("first trailing equals last leading")
            << (kLeading + QList<int>{2, 5, 0, 3, 8, 6, 1, 7, 0, 8});
        QTest::newRow("within the trailing")
            << (kLeading + QList<int>{5, 0, 0, 3, 8, 8, 6, 1, 7, 0, 8});
    }
    void equalDigitIsDrawnAgain()
    {
        QFETCH(QList<int>, draws);
        exampleGame();
        f->rt.draws.clear();
        script(draws);
        const int before = f->rt.drawsTaken;
        QCOMPARE(build(), kExampleCode);
        // Refused draws count as well: a row with one extra digit takes 16 draws, one with two
        // takes 17.
        QCOMPARE(f->rt.drawsTaken - before, int(draws.size()));
        QVERIFY(f->rt.draws.empty());
    }

    // The scripted runtime repeats its last draw forever; the game must still end,
    // keeping the first digit drawn off 0 and neighbours different. Tests that want
    // particular digits script every draw.
    void endlessRepeatedDrawIsBounded_data()
    {
        QTest::addColumn<int>("digit");
        QTest::addColumn<QByteArray>("leading");
        QTest::addColumn<QByteArray>("trailing");
        QTest::addColumn<int>("bounded"); // digits that ran into the bound
        // Refused until the bound, a 0 after 0 becomes 1, and the next 0 is then accepted. The
        // leading draws run 1, 0, 1, 0, 1, 0 and are written in reverse as 010101. Three leading
        // and five trailing digits hit the bound, eight in all.
        QTest::newRow("always 0") << 0 << QByteArray("010101") << QByteArray("101010101") << 8;
        // The first 9 differs from the initial 0 and is accepted; the next hits the bound and
        // wraps round to 0. Three leading and four trailing digits hit the bound, seven in all.
        QTest::newRow("always 9") << 9 << QByteArray("090909") << QByteArray("909090909") << 7;
    }
    void endlessRepeatedDrawIsBounded()
    {
        QFETCH(int, digit);
        QFETCH(QByteArray, leading);
        QFETCH(QByteArray, trailing);
        QFETCH(int, bounded);
        exampleGame();
        f->rt.draws = {drawOf(digit)};
        const int before = f->rt.drawsTaken;
        build();
        const int plain = 15 - bounded;
        // A bounded digit costs kMaxDrawsPerDigit draws and a plain one costs one. For the row of
        // zeros that is eight times the bound plus 7.
        QCOMPARE(f->rt.drawsTaken - before, bounded * scoring::kMaxDrawsPerDigit + plain);
        const scoring::Decoded d = decodeBox();
        QVERIFY2(d.ok(), qPrintable(d.reason));
        QCOMPARE(d.reading.working.left(6), leading);
        QCOMPARE(d.reading.working.right(9), trailing);
    }

    // Every step runs below 90 too: the draws are taken and CodeBytes is written.
    void scoreThreshold_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<bool>("code");
        QTest::newRow("0, first round lost") << 0 << false;
        QTest::newRow("89") << 89 << false;
        QTest::newRow("90") << 90 << true;
        QTest::newRow("201") << 201 << true;
    }
    void scoreThreshold()
    {
        QFETCH(int, score);
        QFETCH(bool, code);
        exampleGame();
        f->state.Score = score;
        const int before = f->rt.drawsTaken;
        const QString text = build();
        QCOMPARE(f->rt.drawsTaken - before, 15);
        // The score has one to three digits here, so the working text is 41 to 43 bytes long and
        // verifyCodeBytes also checks that the entries after it stay 0.
        const QByteArray working = "294174" + QByteArray::number(score) +
                                   " 300.5 " QUILLORN_VERSION " 2/14/2000 75%503861708";
        verifyCodeBytes(working);
        if (!code) {
            QCOMPARE(text, kTooLow);
            return;
        }
        // Starts at entry 1 and stops at the length of the working text, since CodeBytes has an
        // unused entry 0 and zeros after the end.
        const QString hex = scoring::hexBytes(std::span<const std::uint8_t>(
            f->state.CodeBytes.data() + 1, std::size_t(working.size())));
        QCOMPARE(text, QString::number(score) + QStringLiteral("x300.5x") + hex);
        QVERIFY(decodeBox().ok());
    }

    void keyboardShare_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("mouse");
        QTest::addColumn<QString>("share");
        QTest::addColumn<int>("mouseAfter");
        // With no toggles at all the share would be 0 / 0. The game sets the mouse count to 1
        // first, which gives 0 / 1 = 0%, and that 1 stays in the state.
        QTest::newRow("no toggles at all") << 0 << 0 << "0%" << 1;
        QTest::newRow("all from the keyboard") << 40 << 0 << "100%" << 0;
        QTest::newRow("all with the mouse") << 0 << 12 << "0%" << 12;
        // 0.29 has no exact binary form, and 0.29 * 100 comes out just under 29, so rounding down
        // gives 28. In the same way 57 of 100 gives 56. Changing the order of the arithmetic would
        // change these codes.
        QTest::newRow("29 and 71 floor to 28") << 29 << 71 << "28%" << 71;
        QTest::newRow("57 and 43 floor to 56") << 57 << 43 << "56%" << 43;
        QTest::newRow("150 and 50") << 150 << 50 << "75%" << 50;
        QTest::newRow("most mouse toggles") << 1 << 32767 << "0%" << 32767;
        // The sum of the two counts exceeds the range of a 32-bit int, so it must be formed in a
        // wider type. The share is just under 100 and is rounded down to 99.
        QTest::newRow("both counts at their limits")
            << std::numeric_limits<int>::max() << 32767 << "99%" << 32767;
    }
    void keyboardShare()
    {
        QFETCH(int, keys);
        QFETCH(int, mouse);
        QFETCH(QString, share);
        QFETCH(int, mouseAfter);
        exampleGame();
        f->state.KeyToggles = keys;
        f->state.MouseToggles = std::int16_t(mouse);
        build();
        QCOMPARE(int(f->state.MouseToggles), mouseAfter);
        const scoring::Decoded d = decodeBox();
        QVERIFY2(d.ok(), qPrintable(d.reason));
        QCOMPARE(d.reading.fields.share, share);
    }

    void zeroTogglesGuardAppliesBelowNinety()
    {
        exampleGame();
        f->state.Score = 12;
        f->state.KeyToggles = 0;
        f->state.MouseToggles = 0;
        QCOMPARE(build(), kTooLow);
        // The box shows the message, yet the guard against zero toggles has still changed the
        // state: the steps of the writer run whatever the score.
        QCOMPARE(int(f->state.MouseToggles), 1);
    }

    void firstAndLastCharacterEqualGiveLastByte00()
    {
        exampleGame();
        f->rt.draws.clear();
        // Last XOR first is 0x32 ^ 0x32 = 0, and the hex has to keep both zeros of that byte.
        script(kLeading + QList<int>{5, 0, 3, 8, 6, 1, 7, 0, 2}); // position 1 holds 2
        const QString text = build();
        QVERIFY(text.endsWith(QStringLiteral("00")));
        // "95x300.5x" is 9 characters, and the 42 bytes take two hex digits each, 93 characters in
        // all.
        QCOMPARE(text.size(), 9 + 2 * 42);
        QVERIFY(decodeBox().ok());
    }

    // Field 2 of the record and field 3 of the code are the same text.
    void totalTimeInBothPlaces_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("time");
        // A data column of this enum type works because it is declared as a metatype at the top.
        QTest::addColumn<scoring::Refusal>("refusal");
        QTest::newRow("whole number") << 300.0 << "300" << scoring::Refusal::None;
        QTest::newRow("rounds up to whole") << 299.9996 << "300" << scoring::Refusal::None;
        QTest::newRow("three places") << 234.5678 << "234.568" << scoring::Refusal::None;
        QTest::newRow("four digits") << 1034.5678 << "1034.568" << scoring::Refusal::None;
        // Written as the game has it, and refused: no game of 95 rounds takes that long.
        QTest::newRow("too long for the score")
            << 4234.5678 << "4234.568" << scoring::Refusal::TooSlow;
        QTest::newRow("zero") << 0.0 << "0" << scoring::Refusal::TimeNotPositive;
    }
    void totalTimeInBothPlaces()
    {
        QFETCH(double, total);
        QFETCH(QString, time);
        QFETCH(scoring::Refusal, refusal);
        exampleGame();
        f->state.TotalTime = total;
        QVERIFY(build().startsWith(QStringLiteral("95x") + time + QStringLiteral("x")));
        const scoring::Decoded d = decodeBox();
        QCOMPARE(d.refusal, refusal);
        // The fields are filled in even when the code is refused, so the time can be compared in
        // the TooSlow and TimeNotPositive rows too.
        QCOMPARE(d.reading.fields.time, time);
    }

    // A date too long for CodeBytes is cut at its end so that the working text
    // stays within entries 1 to 100; the code still reads back consistent.
    void longDateIsCutToFit_data()
    {
        // "95 300.5 M.mm " and " 75%" leave 67 of the 85 bytes for the date.
        QTest::addColumn<QString>("date");
        // The 85 bytes are the 100 usable entries less the 15 random digits. "95 300.5 M.mm "
        // takes 14 of them and " 75%" takes 4, leaving 67.
        QTest::addColumn<QString>("kept");
        const QString fits = QString(67, QLatin1Char('d'));
        QTest::newRow("exactly fits") << fits << fits;
        QTest::newRow("one over") << fits + QStringLiteral("e") << fits;
        QTest::newRow("far too long")
            << QString(500, QLatin1Char('w')) << QString(67, QLatin1Char('w'));
        // The first 67 characters are 66 letters and a blank. The blank at the cut is dropped too,
        // so 66 remain and the working text is 99 bytes long.
        QTest::newRow("cut after a blank")
            << QString(66, QLatin1Char('d')) + QStringLiteral(" 2000")
            << QString(66, QLatin1Char('d'));
        // The cut falls right after "locale,", which is character 67. The date keeps its inner
        // blanks, so the reader cannot simply split the working text at blanks.
        QTest::newRow("with blanks inside")
            << QStringLiteral(
                   "Monday, 14 February 2000 in the long form of a very verbose locale, in AD")
            << QStringLiteral(
                   "Monday, 14 February 2000 in the long form of a very verbose locale,");
    }
    void longDateIsCutToFit()
    {
        QFETCH(QString, date);
        QFETCH(QString, kept);
        exampleGame();
        f->rt.date = date;
        build();
        // Read back whole, and refused: the keeper takes only the game's own date form.
        const scoring::Decoded d = decodeBox();
        QCOMPARE(d.refusal, scoring::Refusal::DateForm);
        QCOMPARE(d.reading.fields.date, kept);
        QVERIFY(d.reading.working.size() <= scoring::kMaxWorkingLength);
        verifyCodeBytes(d.reading.working);
    }

    // A character with no single-byte code becomes '?'; Latin-1 ones keep theirs.
    void wideDateCharacters_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("read");
        QTest::newRow("Latin-1 letter")
            << QStringLiteral("14. M\u00e4rz 2000") << QStringLiteral("14. M\u00e4rz 2000");
        QTest::newRow("CJK") << QStringLiteral("2000\u5e742\u670814\u65e5")
                             << QStringLiteral("2000?2?14?");
        QTest::newRow("right-to-left mark")
            << QStringLiteral("\u200f14/02/2000") << QStringLiteral("?14/02/2000");
        // This character is two UTF-16 units in a QString but must give a single '?', so the
        // writer has to go by code points. A lone surrogate also gives one.
        QTest::newRow("outside the BMP, once")
            << QStringLiteral("\U0001F642 2/14/2000") << QStringLiteral("? 2/14/2000");
        QTest::newRow("lone surrogate")
            << QString(QChar(0xD800)) + QStringLiteral("2/14") << QStringLiteral("?2/14");
    }
    void wideDateCharacters()
    {
        QFETCH(QString, date);
        QFETCH(QString, read);
        exampleGame();
        f->rt.date = date;
        build();
        const scoring::Decoded d = decodeBox();
        QCOMPARE(d.refusal, scoring::Refusal::DateForm);
        QCOMPARE(d.reading.fields.date, read);
        // Without its date of 9 characters the example's working text of 42 has 33, and each
        // character that is read back took exactly one byte.
        QCOMPARE(d.reading.working.size(), 33 + read.size());
    }

    // Codes built from random games read back to the fields they were built from;
    // those with the game's date form are consistent, the others refused for the date.
    void randomGamesReadBack()
    {
        std::mt19937 gen(20000214);
        // The upper end is the largest float below 1, so even a result rounded up to it stays
        // under 1. A draw of 1 would give the digit 10.
        std::uniform_real_distribution<float> unit(0.0f, std::nextafter(1.0f, 0.0f));
        // The first three are in the game's own month/day/year form. The loop tells them from the
        // others by their index, so a new date has to go on the right side of that boundary.
        const QStringList dates = {
            QStringLiteral("2/14/2000"),  QStringLiteral("12/31/2099"),
            QStringLiteral("1/1/1999"),   QStringLiteral("14.02.2000"),
            QStringLiteral("2000-02-14"), QStringLiteral("14 Feb 2000"),
            QStringLiteral("14/02/00"),   QStringLiteral("lun. 14 f\u00e9vr. 2000")};
        for (int n = 0; n < 400; ++n) {
            game::GameState& s = f->state;
            s.CodeBytes = {}; // so that a shorter code's bytes can be told from the last one's
            s.Score = std::uniform_int_distribution<int>(90, 201)(gen);
            // Whole milliseconds, from 0.001 s up to the longest total allowed for the score, so
            // no game is refused for its time and three decimal places hold the value.
            s.TotalTime = std::uniform_int_distribution<int>(
                              1, int(scoring::allowedTotalTime(s.Score) * 1000))(gen) /
                          1000.0;
            s.KeyToggles = std::uniform_int_distribution<int>(0, 5000)(gen);
            s.MouseToggles = std::int16_t(std::uniform_int_distribution<int>(0, 32767)(gen));
            const QString date = dates[qsizetype(gen() % std::size_t(dates.size()))];
            f->rt.date = date;
            f->rt.draws.clear();
            // Ten percent of the draws repeat the digit before and are refused, so 15 digits need
            // about 17 draws; 200 leave ample room.
            for (int k = 0; k < 200; ++k)
                f->rt.draws.push_back(unit(gen));
            const std::int32_t keys = s.KeyToggles;
            build();
            const scoring::Decoded d = decodeBox();
            const scoring::Refusal expected =
                dates.indexOf(date) < 3 ? scoring::Refusal::None : scoring::Refusal::DateForm;
            QVERIFY2(d.refusal == expected, qPrintable(d.reason + QStringLiteral(" in ") +
                                                       f->c().txtValidationCode.text()));
            QCOMPARE(d.reading.fields.score, QString::number(s.Score));
            QCOMPARE(d.reading.fields.time,
                     platform::formatNumber(s.TotalTime, platform::Pattern::UpTo3));
            QCOMPARE(d.reading.fields.version, QStringLiteral(QUILLORN_VERSION));
            QCOMPARE(d.reading.fields.date, date);
            // The mouse count is read after the build on purpose: if both counts were 0 the game
            // has set it to 1, and the share must be worked out from that.
            QCOMPARE(d.reading.fields.share,
                     QString::number(scoring::keyboardShare(keys, s.MouseToggles)) +
                         QStringLiteral("%"));
            verifyCodeBytes(d.reading.working);
            // A failure inside verifyCodeBytes returns only from the helper. Stopping here keeps
            // one bad game from being followed by the rest of the 400.
            if (QTest::currentTestFailed()) return;
        }
    }

    void scrambleUndoes()
    {
        std::mt19937 gen(7);
        for (int n = 0; n < 2000; ++n) {
            std::vector<std::uint8_t> bytes(1 + gen() % scoring::kMaxWorkingLength);
            for (auto& b : bytes)
                b = std::uint8_t(gen());
            const std::vector<std::uint8_t> original = bytes;
            scoring::scramble(bytes);
            // For a single byte the formula would give w[0] ^ w[0] = 0, which could not be undone,
            // so it is not applied. The round trip below must still hold for that length.
            if (bytes.size() >= 2) {
                const QByteArray w(reinterpret_cast<const char*>(original.data()),
                                   qsizetype(original.size()));
                QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                    qsizetype(bytes.size())),
                         scrambledByFormula(w));
            }
            scoring::unscramble(bytes);
            QCOMPARE(bytes, original);
        }
    }
};

// Runs the slots under a QApplication, which the main window's widgets need. The moc include after
// it is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstValidationCode)
#include "tst_validation_code.moc"
