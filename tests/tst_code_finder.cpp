// SPDX-License-Identifier: MIT
// Picking validation codes out of mail as the keeper receives it.
#include "code_finder.h"

#include <QTest>

namespace {

const QByteArray kCode =
    "95x300.5x38010C090F0C010D180B0808160D180B16080C180A17090C170A080808180F0D1D0D080B000E090F080A";
const QByteArray kOther =
    "120x120.25x390B090D080E080B0919080B09170B0C190A17090D190808160A160B090B0F1"
    "90D091C080C010B090A0E0D0C";

QByteArray head(qsizetype n = 40)
{
    return kCode.first(n);
}
QByteArray tail(qsizetype n = 40)
{
    return kCode.sliced(n);
}

// "line:code" per code found, for readable comparisons.
QStringList find(const QByteArray& text)
{
    keeper::CodeFinder finder;
    for (const QByteArray& line : text.split('\n'))
        finder.addLine(line);
    finder.finish();
    QStringList out;
    for (const keeper::FoundCode& f : finder.takeFound())
        out.append(QString::number(f.line) + QLatin1Char(':') + QString::fromLatin1(f.code));
    return out;
}

QString at(int line, const QByteArray& code)
{
    return QString::number(line) + QLatin1Char(':') + QString::fromLatin1(code);
}

} // namespace

class TstCodeFinder : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void find_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("one per line") << kCode + '\n' + kOther + '\n'
                                      << QStringList{at(1, kCode), at(2, kOther)};
        QTest::newRow("no line break at the end") << kCode << QStringList{at(1, kCode)};
        QTest::newRow("wrapped, CRLF") << "\r\n" + head() + "\r\n" + tail() + "\r\n"
                                       << QStringList{at(2, kCode)};
        QTest::newRow("wrapped over three lines")
            << head(30) + '\n' + kCode.sliced(30, 30) + '\n' + kCode.sliced(60)
            << QStringList{at(1, kCode)};
        QTest::newRow("blanks inside") << head() + "  " + tail() << QStringList{at(1, kCode)};
        QTest::newRow("quoted twice, wrapped")
            << "> > " + head() + "\n>  > " + tail() << QStringList{at(1, kCode)};
        QTest::newRow("after prose on its line") << "My code is " + kCode + '\n'
                                                 << QStringList{at(1, kCode)};
        QTest::newRow("prose after it on its line") << kCode + " - thanks!\n"
                                                    << QStringList{at(1, kCode)};
        QTest::newRow("prose below it is not joined") << kCode + "\nA BAD day\n"
                                                      << QStringList{at(1, kCode)};
        QTest::newRow("a blank line ends it") << head() + "\n\n" + tail() + '\n'
                                              << QStringList{at(1, head())};
        QTest::newRow("two on one line")
            << kCode + ' ' + kOther << QStringList{at(1, kCode), at(1, kOther)};
        QTest::newRow("soft break inside the clear part") << "95x30=\n0.5x" + kCode.sliced(9) + '\n'
                                                          << QStringList{at(1, kCode)};
        QTest::newRow("soft break inside the digits") << "x\n" + head() + "=\n" + tail() + '\n'
                                                      << QStringList{at(2, kCode)};
        QTest::newRow("a quoted reply repeats it") << kCode + "\n\n> " + kCode + '\n'
                                                   << QStringList{at(1, kCode)};
        // Found, so that the keeper is told it is malformed, rather than passed over.
        QTest::newRow("lower case") << kCode.toLower() << QStringList{at(1, kCode.toLower())};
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

    // A dump of hexadecimal lines below a code stops growing it at a bound.
    void hexDumpIsBounded()
    {
        keeper::CodeFinder finder;
        finder.addLine(kCode);
        for (int i = 0; i < 100000; ++i)
            finder.addLine(QByteArray(64, 'A'));
        finder.finish();
        const QList<keeper::FoundCode> found = finder.takeFound();
        QCOMPARE(found.size(), 1);
        QVERIFY(found[0].code.startsWith(kCode));
        QVERIFY(found[0].code.size() < 2000);
    }
};

QTEST_GUILESS_MAIN(TstCodeFinder)
#include "tst_code_finder.moc"
