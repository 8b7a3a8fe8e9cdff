// SPDX-License-Identifier: MIT
// scores.json as the board writes it by hand, against the same answer built
// with QJsonDocument, as it was written before: byte for byte, over names
// with quotes, backslashes, controls, non-BMP characters and lone
// surrogates, every UTF-16 code unit alone, odd dates and large numbers.
#include "board/scores_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using board::Entry;
using board::RankedEntry;
using board::RankKey;
using board::Store;

namespace {

QByteArray withQJson(const Store::Page& page, int limit, const std::optional<RankKey>& after,
                     const QString& afterText, qint64 offset)
{
    QJsonArray entries;
    for (const RankedEntry& r : page.entries) {
        const Entry& e = r.entry;
        entries.append(QJsonObject{
            {QStringLiteral("rank"), r.rank},
            {QStringLiteral("name"), e.name},
            {QStringLiteral("score"), e.score},
            {QStringLiteral("time"), static_cast<double>(e.timeMs) / 1000.0},
            {QStringLiteral("played"), e.played.toString(Qt::ISODate)},
            {QStringLiteral("received"), e.received.toString(Qt::ISODate)},
            {QStringLiteral("keyboard"), e.keyboard},
        });
    }
    QJsonObject answer{{QStringLiteral("total"), static_cast<qint64>(page.total)},
                       {QStringLiteral("limit"), limit},
                       {QStringLiteral("entries"), entries}};
    if (after)
        answer.insert(QStringLiteral("after"), afterText);
    else
        answer.insert(QStringLiteral("offset"), offset);
    if (limit > 0 && page.entries.size() == limit) {
        const Entry& last = page.entries.back().entry;
        answer.insert(QStringLiteral("next"), board::cursor({last.score, last.timeMs, last.id}));
    }
    return QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray jsonString(const QString& text)
{
    QByteArray out;
    board::appendJsonString(out, text);
    return out;
}

QByteArray qtString(const QString& text)
{
    // The string alone, out of a one-element array.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

Entry entry(const QString& name, int score = 120, std::int64_t timeMs = 400250,
            QDate played = QDate(2026, 12, 1),
            QDateTime received = QDateTime(QDate(2026, 12, 1), QTime(12, 0, 0, 123), Qt::UTC))
{
    Entry e;
    e.id = 7;
    e.name = name;
    e.score = score;
    e.timeMs = timeMs;
    e.played = played;
    e.keyboard = 50;
    e.received = received;
    return e;
}

} // namespace

Q_DECLARE_METATYPE(board::Entry)

class TestBoardScoresJson : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void sameAsQJsonDocument_data()
    {
        QTest::addColumn<Entry>("e");
        QTest::addColumn<qint64>("total");
        const QDateTime noon(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);
        // clang-format off
        QTest::newRow("plain") << entry(QStringLiteral("Ann")) << qint64(1);
        QTest::newRow("quotes and backslashes")
            << entry(QStringLiteral("\"A\\n\" \\\\ \"")) << qint64(2);
        QTest::newRow("controls")
            << entry(QString::fromUtf16(u"\u0001\b\t\n\u000b\f\r\u001b\u001f\u007f")) << qint64(3);
        QTest::newRow("two and three bytes in UTF-8")
            << entry(QString::fromUtf16(u"Zoë Ωmega 日本 \u2028\u200b\uffff")) << qint64(4);
        QTest::newRow("non-BMP") << entry(QString::fromUtf16(u"\U0001F600 \U0010FFFF")) << qint64(5);
        QTest::newRow("a lone high surrogate")
            << entry(QString::fromUtf16(u"a") + QChar(0xd800) + QStringLiteral("b")) << qint64(6);
        QTest::newRow("a lone low surrogate at the end")
            << entry(QStringLiteral("a") + QChar(0xdfff)) << qint64(7);
        QTest::newRow("surrogates the wrong way round")
            << entry(QString(QChar(0xdc00)) + QChar(0xd800)) << qint64(8);
        QTest::newRow("empty name") << entry(QString()) << qint64(0);
        QTest::newRow("zeros")
            << entry(QStringLiteral("z"), 0, 0, QDate(2026, 1, 1), noon) << qint64(0);
        QTest::newRow("large numbers")
            << entry(QStringLiteral("big"), 2147483647, 9007199254740993, QDate(9999, 12, 31), noon)
            << qint64(9223372036854775807);
        QTest::newRow("a whole second") << entry(QStringLiteral("s"), 90, 450000) << qint64(9);
        QTest::newRow("an early year")
            << entry(QStringLiteral("y"), 90, 450001, QDate(33, 2, 3),
                     QDateTime(QDate(999, 1, 2), QTime(3, 4, 5), Qt::UTC))
            << qint64(10);
        QTest::newRow("dates out of range or invalid")
            << entry(QStringLiteral("d"), 90, 1, QDate(-5, 1, 1), QDateTime()) << qint64(11);
        QTest::newRow("received with an offset")
            << entry(QStringLiteral("o"), 90, 1, QDate(2026, 12, 1),
                     QDateTime(QDate(2026, 12, 1), QTime(1, 2, 3), Qt::OffsetFromUTC, 3600))
            << qint64(12);
        // clang-format on
    }
    void sameAsQJsonDocument()
    {
        QFETCH(Entry, e);
        QFETCH(qint64, total);
        Store::Page page;
        page.ok = true;
        page.total = total;
        page.entries = {{1, e}, {2147483647, e}};
        const RankKey key{e.score, e.timeMs, e.id};
        for (int limit : {0, 1, 2, 100}) {
            QCOMPARE(board::scoresJson(page, limit, std::nullopt, {}, 0),
                     withQJson(page, limit, std::nullopt, {}, 0));
            QCOMPARE(board::scoresJson(page, limit, std::nullopt, {}, total),
                     withQJson(page, limit, std::nullopt, {}, total));
            QCOMPARE(board::scoresJson(page, limit, key, QStringLiteral(" +1-2-3"), 0),
                     withQJson(page, limit, key, QStringLiteral(" +1-2-3"), 0));
        }
        page.entries.clear();
        QCOMPARE(board::scoresJson(page, 50, std::nullopt, {}, 5),
                 withQJson(page, 50, std::nullopt, {}, 5));
    }

    void everyCodeUnitAlone()
    {
        for (char32_t u = 0; u <= 0xffff; ++u) {
            const QString text = QStringLiteral("a") + QChar(char16_t(u)) + QStringLiteral("b");
            QCOMPARE(jsonString(text), qtString(text));
        }
    }
};

QTEST_GUILESS_MAIN(TestBoardScoresJson)
#include "tst_board_scores_json.moc"
