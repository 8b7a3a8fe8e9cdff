// SPDX-License-Identifier: MIT
// Picking validation codes out of mail as the keeper receives it.
#include "code_examples.h"
#include "scoring/code_finder.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

namespace {

// Codes the reader takes whole, which tells the finder where a code ends: at
// this build's version.
const QByteArray kCode = testing::kExample;
// Differs from kCode in score, time, date and share, so a result with two entries shows which code
// was found on which line.
const QByteArray kOther = testing::written(120, 120.25, QStringLiteral("11/3/2026"), 40);

// At the default cut the head holds the 9 characters of the clear part, 95x300.5x, and 31 digits.
// That count is odd, so the two digits of one byte end up on different sides of the cut. The head
// still passes as a code by itself, as the rows expecting at(1, head()) show.
QByteArray head(qsizetype n = 40) { return kCode.first(n); }
// The rest after the same n, so head(n) + tail(n) is kCode again. With no clear part in it, the
// default tail is no code when it stands alone.
QByteArray tail(qsizetype n = 40) { return kCode.sliced(n); }

// "line:code" per code found, for readable comparisons.
QStringList find(const QByteArray& text)
{
    scoring::CodeFinder finder;
    // Splitting at '\n' leaves the '\r' of a CRLF mail on its line, so the finder has to drop it.
    // Text that ends in '\n' gives one more line, an empty one.
    for (const QByteArray& line : text.split('\n'))
        finder.addLine(line);
    // A code may go on in the next line, so one that reaches the end of the text is closed here,
    // before takeFound() hands over the list.
    finder.finish();
    QStringList out;
    for (const scoring::FoundCode& f : finder.takeFound())
        out.append(QString::number(f.line) + QLatin1Char(':') + QString::fromLatin1(f.code));
    return out;
}

// Must build the same form as find() above. Lines count from 1, and the code is given as the
// finder returns it: joined, with its digits in upper case.
QString at(int line, const QByteArray& code)
{
    return QString::number(line) + QLatin1Char(':') + QString::fromLatin1(code);
}

} // namespace

// Qt Test calls a slot once for each row of its _data twin, and a slot without a twin once.
class TstCodeFinder : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // No row here names a transfer encoding, yet soft breaks and =XX are expected to be undone in
    // them.
    void find_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("one per line") << kCode + '\n' + kOther + '\n'
                                      << QStringList{at(1, kCode), at(2, kOther)};
        QTest::newRow("no line break at the end") << kCode << QStringList{at(1, kCode)};
        // The code is reported at the line where it begins, here the second, and not where its
        // last digit stands.
        QTest::newRow("wrapped, CRLF") << "\r\n" + head() + "\r\n" + tail() + "\r\n"
                                       << QStringList{at(2, kCode)};
        QTest::newRow("wrapped over three lines")
            << head(30) + '\n' + kCode.sliced(30, 30) + '\n' + kCode.sliced(60)
            << QStringList{at(1, kCode)};
        QTest::newRow("blanks inside") << head() + "  " + tail() << QStringList{at(1, kCode)};
        // The two lines are quoted to the same depth with different blanks between the marks, so
        // the marks have to be taken off one by one and not compared as a fixed prefix.
        QTest::newRow("quoted twice, wrapped")
            << "> > " + head() + "\n>  > " + tail() << QStringList{at(1, kCode)};
        QTest::newRow("after prose on its line") << "My code is " + kCode + '\n'
                                                 << QStringList{at(1, kCode)};
        QTest::newRow("prose after it on its line") << kCode + " - thanks!\n"
                                                    << QStringList{at(1, kCode)};
        // A and BAD are made of hexadecimal digits alone and could pass for a continuation; they
        // stay out because the code above them is already whole.
        QTest::newRow("prose below it is not joined") << kCode + "\nA BAD day\n"
                                                      << QStringList{at(1, kCode)};
        // The blank line closes a code even when it is not whole, so the head is reported with its
        // 31 digits and the tail below it is dropped.
        QTest::newRow("a blank line ends it") << head() + "\n\n" + tail() + '\n'
                                              << QStringList{at(1, head())};
        // Blanks inside a code are skipped, but the second word here has a clear part of its own
        // and so begins a new code.
        QTest::newRow("two on one line")
            << kCode + ' ' + kOther << QStringList{at(1, kCode), at(1, kOther)};
        // The second line begins with 0.5x, which is no run of hexadecimal digits. Only the "=" at
        // the end of the first line says that the two belong together.
        QTest::newRow("soft break inside the clear part") << "95x30=\n0.5x" + kCode.sliced(9) + '\n'
                                                          << QStringList{at(1, kCode)};
        QTest::newRow("soft break inside the digits") << "x\n" + head() + "=\n" + tail() + '\n'
                                                      << QStringList{at(2, kCode)};
        QTest::newRow("a quoted reply repeats it") << kCode + "\n\n> " + kCode + '\n'
                                                   << QStringList{at(1, kCode)};
        // Hexadecimal digits of either case are read as the game writes them.
        QTest::newRow("lower case") << kCode.toLower() << QStringList{at(1, kCode)};
        QTest::newRow("lower case, wrapped")
            << head().toLower() + '\n' + tail().toLower() << QStringList{at(1, kCode)};
        QTest::newRow("in markup") << "<p><b>" + kCode + "</b></p>" << QStringList{at(1, kCode)};
        QTest::newRow("after a colon") << "code:" + kCode + ',' << QStringList{at(1, kCode)};
        QTest::newRow("inside a word is no code") << "abc" + kCode << QStringList{};
        QTest::newRow("quoted deeper") << ">>> > >" + kCode << QStringList{at(1, kCode)};
        // A whole code takes nothing more, though short words of hexadecimal
        // digits are common in mail.
        QTest::newRow("hexadecimal words after a whole code") << kCode + " a bad face\nBEEF CAFE\n"
                                                              << QStringList{at(1, kCode)};
        QTest::newRow("its last digits, then a code")
            << head() + '\n' + tail() + ' ' + kOther << QStringList{at(1, kCode), at(2, kOther)};
        // Left undecoded, =3D would put "3D" right before the 95, and =20 would add the digits 2
        // and 0 in the middle of the code.
        QTest::newRow("quoted-printable =XX")
            << "Code=3D" + head() + "=20\n" + tail() << QStringList{at(1, kCode)};
        // The blanks before the "=" are padding and go with the break, so head and tail meet
        // directly.
        QTest::newRow("a soft break after padding blanks")
            << head() + " \t=\n" + tail() << QStringList{at(1, kCode)};
        QTest::newRow("a soft break in a quoted reply")
            << "> " + head() + "=\n> " + tail() << QStringList{at(1, kCode)};
        // These have the shape of a clear part, number x number x, but few or no digits after it:
        // 32 in the first, 8 in the second, none in the third.
        QTest::newRow("too short to be a code")
            << QByteArray("1920x1080x32 and 2x4x8 and 95x300.5x\n") << QStringList{};
        QTest::newRow("no code") << QByteArray("From: a@b\nSubject: hi\n\nHello.\n")
                                 << QStringList{};
    }
    void find()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, found);
        QCOMPARE(::find(text), found);
    }

    // Bodies in base64, in a mail of their own or in a MIME part, are decoded;
    // a line is counted where its first decoded byte stands.
    void findsCodesInMimeBodies_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("found");
        // Breaks the encoded text after 76 characters, as mail does. Each full line carries 57
        // bytes, so a code of 93 characters is spread over several lines and has to be decoded
        // across them.
        const auto base64 = [](const QByteArray& text) {
            QByteArray out;
            const QByteArray b = text.toBase64();
            for (qsizetype i = 0; i < b.size(); i += 76)
                out += b.mid(i, 76) + "\r\n";
            return out;
        };
        QTest::newRow("a base64 mail")
            << "From: a@example.org\nContent-Transfer-Encoding: base64\n\n" +
                   base64("Hello\r\n\r\n> " + kCode + "\r\n")
            << QStringList{at(4, kCode)};
        QTest::newRow("a base64 part beside a quoted-printable one")
            << "From: a@example.org\nContent-Type: multipart/alternative; boundary=\"xy z\"\n\n"
               "--xy z\nContent-Type: text/plain\nContent-Transfer-Encoding: BASE64\n\n" +
                   base64(kOther + "\n") +
                   "--xy z\nContent-Transfer-Encoding: quoted-printable\n\n<div>" + head() + "=\n" +
                   tail() + "</div>\n--xy z--\nafter all parts: " + kOther.toLower() + '\n'
            << QStringList{at(8, kOther), at(13, kCode)};
        // A forwarded mail's headers inside a part do not end its multipart.
        QTest::newRow("a From: line inside a part")
            << "From: a@example.org\nContent-Type: multipart/mixed; boundary=b1\n\n--b1\n\n" +
                   head() + "\nFrom: b@example.org\n\n--b1\nContent-Transfer-Encoding: base64\n\n" +
                   base64(kOther)
            << QStringList{at(6, head()), at(12, kOther)};
        QTest::newRow("the boundary of the mail before an mbox line is text")
            << "From: a@example.org\nContent-Type: multipart/mixed; boundary=b1\n\n--b1\n\n" +
                   head() +
                   "\nFrom a@example.org Mon Dec 21 10:00:00 2026\n\n--b1\n"
                   "Content-Transfer-Encoding: base64\n\n" +
                   kOther + '\n'
            << QStringList{at(6, head()), at(12, kOther)};
        // The declared encoding decides: the body is not searched as plain text, though a code
        // could be read in it. The "." and the "!" are outside the base64 alphabet.
        QTest::newRow("base64 that is no base64")
            << "Content-Transfer-Encoding: base64\n\n" + kCode + "!\n"
            << QStringList{};
    }
    void findsCodesInMimeBodies()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, found);
        QCOMPARE(::find(text), found);
    }

    // What the board names a code after: the text before it on its line, the
    // line above it and the sender of its mail, each undone of quoting and
    // transfer encoding, and forgotten where the next mail begins.
    void tellsWhatStandsAroundACode()
    {
        scoring::CodeFinder finder;
        const QByteArray text = "From ann@example.org Mon Dec 21 10:00:00 2026\n"
                                "From: Ann <ann@example.org>\n"
                                "Subject: code\n\n"
                                "> Ann Example\n"
                                "> > Ann=3A " +
                                kCode +
                                "\n"
                                "From: bo@example.org\n\n" +
                                kOther + '\n';
        for (const QByteArray& line : text.split('\n'))
            finder.addLine(line);
        finder.finish();
        const QList<scoring::FoundCode> found = finder.takeFound();
        // QCOMPARE leaves the slot when it fails, so found[1] below is not reached with a shorter
        // list.
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].line, 6);
        // =3A is decoded to the colon, both quote marks are gone, and so is the blank before the
        // code.
        QCOMPARE(found[0].before, QByteArray("Ann:"));
        QCOMPARE(found[0].above, QByteArray("Ann Example"));
        QCOMPARE(found[0].sender, QByteArray("Ann <ann@example.org>"));
        QCOMPARE(found[1].line, 9);
        QCOMPARE(found[1].before, QByteArray());
        QCOMPARE(found[1].above, QByteArray());
        QCOMPARE(found[1].sender, QByteArray("bo@example.org"));
    }

    // Mail cut and spliced at random from the pieces the finder reacts to: it
    // finds only words of a code's form, each within the bound, and ends.
    void survivesSplicedMail()
    {
        // Among the pieces are cut-off =XX escapes, stray padding, bytes that are not UTF-8 and
        // the two halves of a code, which chance may join again.
        const QList<QByteArray> pieces = {"From a@b Mon Dec 21 10:00:00 2026",
                                          "From: x",
                                          "Content-Transfer-Encoding: base64",
                                          "Content-Type: multipart/mixed; boundary=q",
                                          "--q",
                                          "--q--",
                                          "",
                                          " ",
                                          "=",
                                          "=4",
                                          "=4x",
                                          "> >",
                                          "\r",
                                          "95x",
                                          "x300.5x",
                                          "0C",
                                          "a",
                                          "QUJD",
                                          "====",
                                          "\xff\xfe",
                                          kCode.first(50),
                                          kCode.sliced(50),
                                          kOther};
        // The fixed seed gives the same mails on each run, so a failure can be repeated.
        QRandomGenerator random(22);
        int found = 0;
        for (int round = 0; round < 200; ++round) {
            scoring::CodeFinder finder;
            for (int line = 0; line < 200; ++line) {
                QByteArray text;
                // Zero to five pieces make a line; zero gives an empty one.
                for (int n = random.bounded(6); n > 0; --n)
                    text += pieces[random.bounded(int(pieces.size()))];
                finder.addLine(text);
            }
            finder.finish();
            for (const scoring::FoundCode& f : finder.takeFound()) {
                QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]+x[0-9.]+x[0-9A-F]{30,}$"))
                             .match(QString::fromLatin1(f.code))
                             .hasMatch(),
                         f.code.constData());
                // Digit runs spliced over many lines must not let a code grow without end.
                QVERIFY(f.code.size() <= 16 * 100);
                QVERIFY(f.line >= 1 && f.line <= 200);
                found += f.code == kOther;
            }
        }
        // Without this, a finder that reports nothing would pass, since the checks in the loop run
        // just for codes found.
        QVERIFY(found > 0); // the whole codes among the pieces are found where they stand
    }

    // A dump of hexadecimal lines below a code stops growing it at a bound.
    void hexDumpIsBounded()
    {
        // One byte short, the code is not whole, so the lines of digits below it count as its
        // continuation.
        scoring::CodeFinder finder;
        finder.addLine(kCode.chopped(2));
        // Adds 6.4 million digits, far past the 2000 characters allowed below. What comes after
        // the bound must not turn into further entries either.
        for (int i = 0; i < 100000; ++i)
            finder.addLine(QByteArray(64, 'A'));
        finder.finish();
        const QList<scoring::FoundCode> found = finder.takeFound();
        QCOMPARE(found.size(), 1);
        QVERIFY(found[0].code.startsWith(kCode.chopped(2)));
        QVERIFY(found[0].code.size() < 2000);
    }
};

// Makes a main() with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstCodeFinder)
#include "tst_code_finder.moc"
