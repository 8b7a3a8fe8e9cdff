// SPDX-License-Identifier: MIT
// The keeper's side: reading a validation code back and judging whether the game
// could have written it.
#include "scoring/validation_code.h"

#include <QTest>

#include <random>

using scoring::Verdict;

Q_DECLARE_METATYPE(scoring::Verdict)

namespace {

const QByteArray kExample =
    "95x300.5x38010C090F0C010D180B0808160D180B16080C180A17090C170A080808180F0D1D0D080B000E090F080A";
// Positions 1-6 leading digits, 7-8 score, 10-14 time, 16-19 version, 21-29 date,
// 31-33 share, 34-42 trailing digits.
const QByteArray kWorking = "29417495 300.5 3.04 2/14/2000 75%503861708";

// The code the game would write for this working text.
QByteArray codeFor(const QByteArray& clearScore, const QByteArray& clearTime, QByteArray working)
{
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(working.data()),
                                        std::size_t(working.size()));
    scoring::scramble(bytes);
    return clearScore + 'x' + clearTime + 'x' + scoring::hexText(bytes).toLatin1();
}

QByteArray withChar(QByteArray working, int position, char c)
{
    working[position - 1] = c;
    return working;
}

QByteArray withoutBlanks(QByteArrayView code)
{
    QByteArray out;
    for (char c : code)
        if (!QByteArrayView(" \t\r\n\v\f").contains(c))
            out.append(c);
    return out;
}

bool printableAscii(const QString& s)
{
    return std::all_of(s.begin(), s.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// What every answer of decode must satisfy, whatever the input.
void verifySound(QByteArrayView input, const scoring::Decoded& d)
{
    QVERIFY(printableAscii(d.reason));
    QCOMPARE(d.reason.isEmpty(), d.ok());
    if (d.ok()) {
        // A code read as consistent is exactly what the game writes for its record.
        const scoring::Reading& r = d.reading;
        QCOMPARE(codeFor(r.clearScore, r.clearTime, r.working), withoutBlanks(input));
    }
}

} // namespace

class TstCodeReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheExample_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("as written") << kExample;
        QTest::newRow("line break at the end") << kExample + "\n";
        QTest::newRow("wrapped by a mail program")
            << kExample.left(40) + "\r\n  " + kExample.mid(40);
        QTest::newRow("blanks around") << " \t" + kExample + " ";
    }
    void readsTheExample()
    {
        QFETCH(QByteArray, code);
        const scoring::Decoded d = scoring::decode(QByteArrayView(code));
        QVERIFY2(d.ok(), qPrintable(d.reason));
        QCOMPARE(d.reading.clearScore, QByteArray("95"));
        QCOMPARE(d.reading.clearTime, QByteArray("300.5"));
        QCOMPARE(d.reading.working, kWorking);
        QCOMPARE(d.reading.fields.score, QStringLiteral("95"));
        QCOMPARE(d.reading.fields.time, QStringLiteral("300.5"));
        QCOMPARE(d.reading.fields.version, QStringLiteral("3.04"));
        QCOMPARE(d.reading.fields.date, QStringLiteral("2/14/2000"));
        QCOMPARE(d.reading.fields.share, QStringLiteral("75%"));
    }

    void dateWithBlanksLiesBetweenTheFields()
    {
        const QByteArray working = "29417495 300.5 3.04 Mon 14 Feb 2000 100%503861708";
        const scoring::Decoded d =
            scoring::decode(QByteArrayView(codeFor("95", "300.5", working)));
        QVERIFY2(d.ok(), qPrintable(d.reason));
        QCOMPARE(d.reading.fields.version, QStringLiteral("3.04"));
        QCOMPARE(d.reading.fields.date, QStringLiteral("Mon 14 Feb 2000"));
        QCOMPARE(d.reading.fields.share, QStringLiteral("100%"));
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("code");
        QByteArray noX = kExample, capitalX = kExample, lower = kExample, notHex = kExample;
        noX.replace('x', "");
        capitalX.replace('x', 'X');
        lower.replace("0C", "0c");
        notHex[notHex.size() - 1] = 'G';
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("only blanks") << QByteArray(" \n\t ");
        QTest::newRow("no x") << noX;
        QTest::newRow("one x") << kExample.mid(3);
        QTest::newRow("three x") << kExample + "x";
        QTest::newRow("capital X") << capitalX;
        QTest::newRow("odd number of digits") << kExample.chopped(1);
        QTest::newRow("lower-case digit") << lower;
        QTest::newRow("not a hexadecimal digit") << notHex;
        QTest::newRow("NUL byte") << kExample.left(20) + QByteArray(1, '\0') + kExample.mid(21);
        QTest::newRow("UTF-8 letter") << kExample.left(20) + "\xc3\xa9" + kExample.mid(22);
        QTest::newRow("no digits after the second x") << QByteArray("95x300.5x");
        QTest::newRow("empty score") << kExample.mid(2);
        QTest::newRow("score with a point") << "9.5" + kExample.mid(2);
        QTest::newRow("time with four places") << "95x300.5000" + kExample.mid(8);
        QTest::newRow("time in exponent form") << "95x3e2" + kExample.mid(8);
        QTest::newRow("time without digits after the point") << "95x300." + kExample.mid(8);
        QTest::newRow("too short for five fields") << kExample.left(9 + 48);
        QTest::newRow("longer than CodeBytes") << "95x300.5x" + QByteArray(202, '0');
    }
    void malformed()
    {
        QFETCH(QByteArray, code);
        const scoring::Decoded d = scoring::decode(QByteArrayView(code));
        QCOMPARE(d.verdict, Verdict::Malformed);
        QVERIFY(!d.reason.isEmpty());
        verifySound(code, d);
    }

    // Codes changed by someone who knows the scramble: the record's own rules catch them.
    void tampered_data()
    {
        QTest::addColumn<QByteArray>("code");
        const auto code = [](const QByteArray& working) { return codeFor("95", "300.5", working); };
        QTest::newRow("clear score raised") << codeFor("96", "300.5", kWorking);
        QTest::newRow("clear score with a leading 0") << codeFor("095", "300.5", kWorking);
        QTest::newRow("clear time lowered") << codeFor("95", "200.5", kWorking);
        QTest::newRow("clear time written longer") << codeFor("95", "300.50", kWorking);
        QTest::newRow("recorded score changed") << code(withChar(kWorking, 8, '6'));
        QTest::newRow("recorded time changed") << code(withChar(kWorking, 14, '4'));
        QTest::newRow("leading character not a digit") << code(withChar(kWorking, 2, 'a'));
        QTest::newRow("trailing character not a digit") << code(withChar(kWorking, 42, '%'));
        QTest::newRow("leading neighbours equal") << code(withChar(kWorking, 2, '2'));
        QTest::newRow("trailing neighbours equal") << code(withChar(kWorking, 35, '5'));
        QTest::newRow("first digit drawn is 0") << code(withChar(kWorking, 6, '0'));
        QTest::newRow("first trailing equals position 1") << code(withChar(kWorking, 34, '2'));
        QTest::newRow("control character in the date") << code(withChar(kWorking, 22, '\x1b'));
        QTest::newRow("DEL in the date") << code(withChar(kWorking, 22, '\x7f'));
        QTest::newRow("four fields") << code(withChar(kWorking, 20, '_'));
        QTest::newRow("share without percent") << code(withChar(kWorking, 33, '5'));
        QTest::newRow("share above 100") << code("29417495 300.5 3.04 2/14/2000 101%503861708");
        QTest::newRow("empty date") << code("29417495 300.5 3.04  75%503861708");
        QTest::newRow("empty version") << code("29417495 300.5  2/14/2000 75%503861708");
        QTest::newRow("recorded score not a number")
            << codeFor("95", "300.5", withChar(kWorking, 7, 'a'));
    }
    void tampered()
    {
        QFETCH(QByteArray, code);
        const scoring::Decoded d = scoring::decode(QByteArrayView(code));
        QCOMPARE(d.verdict, Verdict::Inconsistent);
        QVERIFY(!d.reason.isEmpty());
        verifySound(code, d);
    }

    // One hexadecimal digit changed by hand, where the checks can see it.
    void flippedDigit_data()
    {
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
        QVERIFY(code[index] != digit);
        code[index] = digit;
        const scoring::Decoded d = scoring::decode(QByteArrayView(code));
        QVERIFY(!d.ok());
        verifySound(code, d);
    }

    // The scramble is weak: a byte of a random digit, the version, the date or the
    // share's digits can change unseen. Every other single change must be caught.
    // Byte b of 2 .. 41 unscrambles to position b alone, byte 42 to position 1.
    void singleChangesAreCaughtOutsideTheUncheckedPlaces()
    {
        const auto unchecked = [](int b) {
            return (b >= 2 && b <= 6) || (b >= 16 && b <= 19) || (b >= 21 && b <= 29) ||
                   (b >= 31 && b <= 32) || (b >= 34 && b <= 42);
        };
        const QByteArray replacements = "0123456789ABCDEF.x";
        int unseen = 0;
        for (int i = 0; i < kExample.size(); ++i) {
            for (char c : replacements) {
                if (c == kExample[i])
                    continue;
                QByteArray code = kExample;
                code[i] = c;
                const scoring::Decoded d = scoring::decode(QByteArrayView(code));
                verifySound(code, d);
                if (!d.ok())
                    continue;
                ++unseen;
                QVERIFY2(i >= 9, "a change in the clear part went unseen");
                QVERIFY2(unchecked((i - 9) / 2 + 1), code.constData());
            }
        }
        QVERIFY(unseen > 0); // so the position check above was exercised
    }

    void garbageIsReadSafely()
    {
        std::mt19937 gen(1999);
        const QByteArray alphabet = "0123456789ABCDEFx. \n";
        for (int n = 0; n < 20000; ++n) {
            QByteArray input;
            if (n % 2 == 0) {
                const int length = int(gen() % 260);
                for (int k = 0; k < length; ++k)
                    input.append(gen() % 10 == 0 ? char(gen())
                                                 : alphabet[qsizetype(gen() % alphabet.size())]);
            } else {
                input = kExample;
                for (int edits = 1 + int(gen() % 4); edits > 0; --edits) {
                    const qsizetype at = qsizetype(gen() % std::size_t(input.size() + 1));
                    const char c = alphabet[qsizetype(gen() % alphabet.size())];
                    switch (gen() % 3) {
                    case 0: input.insert(at, c); break;
                    case 1: if (at < input.size()) input.remove(at, 1); break;
                    default: if (at < input.size()) input[at] = c; break;
                    }
                }
            }
            const scoring::Decoded d = scoring::decode(QByteArrayView(input));
            verifySound(input, d);
            if (QTest::currentTestFailed())
                QFAIL(input.toHex().constData());
        }
    }

    void textInputReadsLikeBytes()
    {
        QVERIFY(scoring::decode(QStringView(QString::fromLatin1(kExample))).ok());
        const QString wide = QString::fromLatin1(kExample).replace(20, 1, QChar(0x0100 + 'C'));
        QCOMPARE(scoring::decode(QStringView(wide)).verdict, Verdict::Malformed);
    }
};

QTEST_GUILESS_MAIN(TstCodeReading)
#include "tst_code_reading.moc"
