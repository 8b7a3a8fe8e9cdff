// SPDX-License-Identifier: MIT
// Codes changed by one byte, or not codes at all: the reader refuses them, or
// what it prints is what the game recorded.
#include "code_examples.h"
#include "code_oracle.h"
#include "scoring/code_writer.h"
#include "scoring/schedule.h"
#include "scoring/validation_code.h"

#include <QDate>
#include <QTest>

#include <random>

using testing::codeOracle;
using testing::kExample;

namespace {

// What the keeper prints of a code: its five fields.
QStringList printed(const scoring::Decoded& d)
{
    const scoring::PlainFields& f = d.reading.fields;
    return {f.score, f.time, f.version, f.date, f.share};
}

// Every byte of the code replaced by every other value. A change is refused, or
// it leaves the printed record as it was (a random digit), or, since the record
// carries no check value, it turns one digit of the date or of the keyboard share
// into another that still reads as one the game writes.
struct Changes {
    int refused = 0;
    int unseen = 0; // the record as it was
    int otherDateOrShare = 0;
};

// Every byte value at each position; or, with onlyReadable, in the hexadecimal part
// only the values that a reader can take for part of a code (elsewhere any other
// byte stops the reading at that byte, as the example shows for every value).
Changes changeEveryByte(const QByteArray& original, bool onlyReadable = false)
{
    static const QByteArray readable = "0123456789ABCDEFabcdefx.%/- \t\r\n\v\f";
    Changes n;
    const scoring::Decoded before = scoring::decode(QByteArrayView(original));
    if (!before.ok()) {
        QTest::qFail(qPrintable(QStringLiteral("not consistent to begin with: ") + before.reason),
                     __FILE__, __LINE__);
        return n;
    }
    const QStringList record = printed(before);
    const qsizetype hex = original.lastIndexOf('x') + 1;
    for (qsizetype i = 0; i < original.size(); ++i) {
        for (int v = 0; v < 256; ++v) {
            if (char(v) == original[i] || (onlyReadable && i >= hex && !readable.contains(char(v))))
                continue;
            QByteArray code = original;
            code[i] = char(v);
            const scoring::Decoded d = scoring::decode(QByteArrayView(code));
            const QString problem = codeOracle(code, d);
            if (!problem.isEmpty()) {
                QTest::qFail(qPrintable(problem + QStringLiteral(" in ") +
                                        QString::fromLatin1(code.toHex())),
                             __FILE__, __LINE__);
                return n;
            }
            if (!d.ok()) {
                ++n.refused;
                continue;
            }
            const QStringList now = printed(d);
            if (now == record) {
                ++n.unseen;
                continue;
            }
            // Only the date (field 4) or the share (field 5) may differ, and only it.
            int differing = 0, field = -1;
            for (int k = 0; k < 5; ++k)
                if (now[k] != record[k]) ++differing, field = k;
            if (differing != 1 || field < 3) {
                QTest::qFail(qPrintable(QStringLiteral("the printed record changed: ") +
                                        now.join(QLatin1Char(' ')) + QStringLiteral(" for ") +
                                        record.join(QLatin1Char(' '))),
                             __FILE__, __LINE__);
                return n;
            }
            ++n.otherDateOrShare;
        }
    }
    return n;
}

} // namespace

class TstCodeChanges : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void everySingleByteChangeOfTheExample()
    {
        const Changes n = changeEveryByte(kExample);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(n.refused + n.unseen + n.otherDateOrShare, int(kExample.size()) * 255);
        // The leading and trailing digits can change unseen; so the first check was met.
        QVERIFY(n.unseen > 0);
        QVERIFY(n.otherDateOrShare > 0);
    }

    // Codes the writer makes for games all over the range the game can play.
    void everySingleByteChangeOfGeneratedCodes()
    {
        std::mt19937 gen(20261222);
        std::uniform_real_distribution<float> unit(0.0f, std::nextafter(1.0f, 0.0f));
        const QDate first(1999, 1, 13);
        for (int n = 0; n < 300; ++n) {
            const int score = std::uniform_int_distribution<int>(90, 260)(gen);
            const double longest = scoring::allowedTotalTime(score);
            const double time =
                std::uniform_int_distribution<int>(1, int(longest * 1000))(gen) / 1000.0;
            const QDate day = first.addDays(std::uniform_int_distribution<int>(0, 40000)(gen));
            const scoring::WrittenCode w = scoring::writeCode(
                {.score = score,
                 .totalTime = time,
                 .version = QStringLiteral(QUILLORN_VERSION),
                 .date = QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year()),
                 .keyboardShare = std::uniform_int_distribution<int>(0, 100)(gen)},
                [&] { return unit(gen); });
            changeEveryByte(w.text.toLatin1(), true);
            if (QTest::currentTestFailed()) return;
        }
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
                    case 1:
                        if (at < input.size()) input.remove(at, 1);
                        break;
                    default:
                        if (at < input.size()) input[at] = c;
                        break;
                    }
                }
            }
            const scoring::Decoded d = scoring::decode(QByteArrayView(input));
            const QString problem = codeOracle(input, d);
            QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral(" in ") +
                                                   QString::fromLatin1(input.toHex())));
        }
    }
};

QTEST_GUILESS_MAIN(TstCodeChanges)
#include "tst_code_changes.moc"
