// SPDX-License-Identifier: MIT
// The board's database through the store's public calls, on SQLite or on a
// PostgreSQL server the test starts itself (QUILLORN_BOARD_POSTGRES, from
// with_postgres.sh: a fresh cluster from Debian's postgresql in a temporary
// folder, on a Unix socket only, run as nobody when the tests run as root):
// the ranking by score, time and arrival, page by page by offset and by
// cursor; the counts behind ranks and deep pages against a plain walk of the
// table after other programs' inserts, deletes and updates; the change count
// on every commit; the top page rebuilt once per interval and change on a
// driven clock; every field kept; one entry per game, from many clients at
// once too; the migration from the code as key, keeping the first of each
// game, and the entries of an earlier schema counted; boards starting
// together; names stored as given; removal; a database of a newer board or
// out of reach refused; the keeper's import, list and CSV export; the
// default location under XDG_STATE_HOME.
#include "board/keeper.h"
#include "board/schema.h"
#include "board/service.h"
#include "board/store.h"
#include "board/submission.h"
#include "code_maker.h"
#include "scoring/version.h"
#include "test_database.h"

#include <QSqlDatabase>
#include <QTest>

#include <thread>

using board::Store;
using board::testing::makeCode;
using board::testing::Played;

namespace {

const QDate kToday(2026, 12, 22);

// A game of its own on every call (each is dated a day earlier), unless
// copied: a copy with another code is the same game drawn again.
board::Entry entry(int score, std::int64_t timeMs, const QString& code)
{
    static int serial = 0;
    board::Entry e;
    e.name = QStringLiteral("n") + code;
    e.code = code;
    e.score = score;
    e.timeMs = timeMs;
    e.timeText = QString::number(timeMs / 1000.0);
    e.version = QStringLiteral(QUILLORN_VERSION);
    e.played = kToday.addDays(-serial++);
    e.keyboard = 50;
    return e;
}

struct Ranked {
    int score;
    int timeMs;
};

} // namespace

Q_DECLARE_METATYPE(QList<Ranked>)

class TstBoardStore : public QObject {
    Q_OBJECT
    board::testing::TestDatabase m_databases;
    std::unique_ptr<Store> m_store;
    QString m_location;

    void openFresh()
    {
        m_store = std::make_unique<Store>();
        m_location = m_databases.fresh();
        QString error;
        QVERIFY2(m_store->open(m_location, error, 2), qPrintable(error));
    }

    // Writes by another program on the same database, as a keeper's own SQL
    // client would make them.
    void writeElsewhere(const QString& sql)
    {
        QVERIFY2(board::testing::TestDatabase::exec(m_location, sql), qPrintable(sql));
    }

  private Q_SLOTS:
    void init() { openFresh(); }
    void cleanup() { m_store.reset(); }

    void ranksByScoreThenTimeThenArrival_data()
    {
        QTest::addColumn<QList<Ranked>>("arrivals");
        QTest::addColumn<QList<int>>("rankOnArrival");
        QTest::addColumn<QList<int>>("finalOrder"); // arrival indices, best first
        QTest::newRow("higher score first")
            << QList<Ranked>{{95, 300000}, {120, 400000}, {90, 100000}} << QList<int>{1, 1, 3}
            << QList<int>{1, 0, 2};
        QTest::newRow("equal score: less time first")
            << QList<Ranked>{{100, 300000}, {100, 299999}, {100, 300001}} << QList<int>{1, 1, 3}
            << QList<int>{1, 0, 2};
        QTest::newRow("equal score and time: the earlier first")
            << QList<Ranked>{{100, 300000}, {100, 300000}, {101, 900000}, {100, 300000}}
            << QList<int>{1, 2, 1, 4} << QList<int>{2, 0, 1, 3};
    }
    void ranksByScoreThenTimeThenArrival()
    {
        QFETCH(QList<Ranked>, arrivals);
        QFETCH(QList<int>, rankOnArrival);
        QFETCH(QList<int>, finalOrder);
        QList<std::int64_t> ids;
        for (qsizetype i = 0; i < arrivals.size(); ++i) {
            const Store::AddResult r =
                m_store->add(entry(arrivals[i].score, arrivals[i].timeMs, QString::number(i)));
            QCOMPARE(r.outcome, Store::Outcome::Added);
            QCOMPARE(r.rank, rankOnArrival[i]);
            ids << r.id;
        }
        const QList<board::RankedEntry> top = m_store->page(0, 50).entries;
        QCOMPARE(top.size(), finalOrder.size());
        for (qsizetype i = 0; i < top.size(); ++i) {
            QCOMPARE(top[i].rank, i + 1);
            QCOMPARE(top[i].entry.id, ids[finalOrder[i]]);
        }
    }

    void pagesThroughTheRanking()
    {
        for (int i = 0; i < 7; ++i)
            QCOMPARE(m_store->add(entry(90 + i, 300000, QString::number(i))).outcome,
                     Store::Outcome::Added);
        const QList<board::RankedEntry> page = m_store->page(2, 3).entries;
        QCOMPARE(page.size(), 3);
        QCOMPARE(page[0].rank, 3);
        QCOMPARE(page[0].entry.score, 94);
        QCOMPARE(page[2].entry.score, 92);
        QVERIFY(m_store->page(7, 3).entries.isEmpty());
        QCOMPARE(m_store->page(0, 0).total, 7);
    }

    // The counts behind ranks, totals and deep pages follow every writer:
    // this board, and another program's inserts, deletes and updates. The
    // plain walk of the whole ranking is the measure.
    void countsFollowEveryWriter()
    {
        for (int i = 0; i < 240; ++i)
            QCOMPARE(m_store
                         ->add(entry(90 + i % 5, 400000 + (i * 7919) % 4000 - (i % 3) * 7,
                                     QString::number(i)))
                         .outcome,
                     Store::Outcome::Added);
        writeElsewhere(QStringLiteral("DELETE FROM scores WHERE id % 7 = 0"));
        writeElsewhere(
            QStringLiteral("UPDATE scores SET score = 99, time_ms = 401500 WHERE id % 11 = 0"));
        writeElsewhere(QStringLiteral(
            "INSERT INTO scores (code, name, score, time_ms, time_text, version, played,"
            " keyboard, received) VALUES ('raw', 'raw', 92, 401000, '401', '" QUILLORN_VERSION "',"
            " '2026-12-22', 50, '2026-12-22T00:00:00.000Z')"));
        const board::Entry late = entry(92, 401000, QStringLiteral("late"));
        const Store::AddResult added = m_store->add(late);
        QCOMPARE(added.outcome, Store::Outcome::Added);

        const Store::Page all = m_store->page(0, 1000);
        QVERIFY(all.ok);
        QCOMPARE(all.total, all.entries.size());
        QCOMPARE(m_store->page(0, 0).total, all.entries.size());
        const qsizetype n = all.entries.size();
        QCOMPARE(n, board::testing::TestDatabase::scalar(
                        m_location, QStringLiteral("SELECT COUNT(*) FROM scores"))
                        .toInt());
        QVERIFY(n > 200);
        for (qsizetype i = 0; i < n; ++i) {
            const board::Entry& e = all.entries[i].entry;
            if (e.id == added.id) QCOMPARE(added.rank, i + 1);
            // From an offset, and after a cursor, the same entries follow.
            const Store::Page byOffset = m_store->page(i, 3);
            const Store::Page byCursor = m_store->pageAfter({e.score, e.timeMs, e.id}, 3);
            QCOMPARE(byOffset.entries.size(), std::min<qsizetype>(3, n - i));
            QCOMPARE(byCursor.entries.size(), std::min<qsizetype>(3, n - i - 1));
            for (qsizetype k = 0; k < byOffset.entries.size(); ++k) {
                QCOMPARE(byOffset.entries[k].rank, i + k + 1);
                QCOMPARE(byOffset.entries[k].entry.id, all.entries[i + k].entry.id);
            }
            for (qsizetype k = 0; k < byCursor.entries.size(); ++k) {
                QCOMPARE(byCursor.entries[k].rank, i + k + 2);
                QCOMPARE(byCursor.entries[k].entry.id, all.entries[i + k + 1].entry.id);
            }
        }
        QVERIFY(m_store->page(n, 3).entries.isEmpty());
        // A cursor whose entry has gone still says where to go on.
        const board::Entry& gone = all.entries[10].entry;
        QVERIFY(m_store->remove(gone.id));
        const Store::Page after = m_store->pageAfter({gone.score, gone.timeMs, gone.id}, 1);
        QCOMPARE(after.entries.value(0).entry.id, all.entries[11].entry.id);
        QCOMPARE(after.entries.value(0).rank, 11);
    }

    // Any committed change is seen, from whichever program; a duplicate
    // refused, or a removal of nothing, is none.
    void changesTellEveryCommit()
    {
        const std::uint64_t start = m_store->changes();
        const board::Entry a = entry(95, 300000, QStringLiteral("a"));
        QCOMPARE(m_store->add(a).outcome, Store::Outcome::Added);
        const std::uint64_t one = m_store->changes();
        QVERIFY(one > start);
        QCOMPARE(m_store->add(a).outcome, Store::Outcome::Duplicate);
        QVERIFY(!m_store->remove(99999));
        QCOMPARE(m_store->changes(), one);
        writeElsewhere(QStringLiteral("UPDATE scores SET time_ms = 299000"));
        const std::uint64_t two = m_store->changes();
        QVERIFY(two > one);
        writeElsewhere(QStringLiteral("DELETE FROM scores"));
        QVERIFY(m_store->changes() > two);
        QCOMPARE(m_store->page(0, 0).total, 0);
    }

    // The top page is looked at again once per interval whatever the rate of
    // requests, and rebuilt only when something was committed meanwhile.
    void topPageIsRebuiltOncePerIntervalAndChange()
    {
        std::int64_t now = 0;
        board::Service service(
            *m_store, {.maxPerMinute = 0, .refreshMs = 250}, [&now] { return now; },
            [] { return kToday; });
        Played p;
        p.date = kToday;
        const QString code = makeCode(p, 11);
        const QByteArray body = "{\"name\": \"Ann\", \"code\": \"" + code.toUtf8() + "\"}";
        QCOMPARE(service.submitFromApi(body, QStringLiteral("1.2.3.4")).status, 201);
        QVERIFY(service.topPage().body.contains(">Ann</td>"));
        QCOMPARE(service.pagesBuilt(), 1u);

        QCOMPARE(m_store->add(entry(120, 400000, QStringLiteral("bo"))).outcome,
                 Store::Outcome::Added);
        now = 249;
        QVERIFY(!service.topPage().body.contains("nbo"));
        now = 250;
        QVERIFY(service.topPage().body.contains("nbo"));
        QCOMPARE(service.pagesBuilt(), 2u);

        // Nothing new: a duplicate, many requests, several intervals.
        QCOMPARE(service.submitFromApi(body, QStringLiteral("1.2.3.4")).status, 409);
        for (now = 260; now < 2000; now += 10)
            service.topPage();
        QCOMPARE(service.pagesBuilt(), 2u);

        writeElsewhere(QStringLiteral("DELETE FROM scores WHERE code = 'bo'"));
        now += 250;
        QVERIFY(!service.topPage().body.contains("nbo"));
        QCOMPARE(service.pagesBuilt(), 3u);
    }

    void keepsEveryField()
    {
        board::Entry e = entry(101, 280123, QStringLiteral("code-1"));
        e.received = QDateTime(QDate(2026, 12, 21), QTime(23, 59, 58, 7), Qt::UTC);
        QCOMPARE(m_store->add(e).outcome, Store::Outcome::Added);
        const board::Entry back = m_store->page(0, 1).entries.value(0).entry;
        QCOMPARE(back.name, e.name);
        QCOMPARE(back.code, e.code);
        QCOMPARE(back.score, 101);
        QCOMPARE(back.timeMs, 280123);
        QCOMPARE(back.timeText, e.timeText);
        QCOMPARE(back.version, e.version);
        QCOMPARE(back.played, e.played);
        QCOMPARE(back.keyboard, 50);
        QCOMPARE(back.received, e.received);
    }

    // The game is the key, not the code: drawn again with other random digits,
    // or sent under another name, it is the same game.
    void sameGameTwiceIsADuplicate_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("the same code") << "" << true;
        QTest::newRow("another padding") << "code" << true;
        QTest::newRow("another name") << "name" << true;
        QTest::newRow("a day later") << "played" << false;
        QTest::newRow("another keyboard share") << "keyboard" << false;
        QTest::newRow("a millisecond slower") << "time" << false;
    }
    void sameGameTwiceIsADuplicate()
    {
        QFETCH(QString, change);
        QFETCH(bool, duplicate);
        const board::Entry first = entry(95, 300500, QStringLiteral("first"));
        QCOMPARE(m_store->add(first).outcome, Store::Outcome::Added);
        board::Entry second = first;
        // Another game's code differs too; only a copy has the same code.
        if (!change.isEmpty()) second.code = QStringLiteral("second");
        if (change == QLatin1String("name")) second.name = QStringLiteral("Bo");
        if (change == QLatin1String("played")) second.played = first.played.addDays(1);
        if (change == QLatin1String("keyboard")) second.keyboard = first.keyboard + 1;
        if (change == QLatin1String("time")) second.timeMs = first.timeMs + 1;
        QCOMPARE(m_store->add(second).outcome,
                 duplicate ? Store::Outcome::Duplicate : Store::Outcome::Added);
        QCOMPARE(m_store->page(0, 0).total, duplicate ? 1 : 2);
    }

    // Many clients sending one game at once, each with its own padding: the
    // unique key lets one in.
    void oneGameFromManyClientsAtOnce()
    {
        const board::Entry game = entry(97, 1000, QStringLiteral("race"));
        std::atomic<int> added{0};
        std::atomic<int> duplicates{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                board::Entry copy = game;
                copy.code += QString::number(t);
                const Store::Outcome o = m_store->add(copy).outcome;
                (o == Store::Outcome::Added ? added : duplicates)++;
            });
        for (std::thread& t : threads)
            t.join();
        QCOMPARE(added.load(), 1);
        QCOMPARE(duplicates.load(), 7);
        QCOMPARE(m_store->page(0, 0).total, 1);
    }

    // A database of schema version 1 holds one game several times, in codes of
    // other padding: the migration keeps the first of each, tells which others
    // it removed, and the game is the key from then on.
    void migrationKeepsTheFirstOfEachGame()
    {
        const QString location = m_databases.fresh();
        QVERIFY(board::testing::TestDatabase::createVersion1(location));
        Played a;
        a.date = kToday;
        Played b = a;
        b.keyboard = 76;
        Played c = a;
        c.score = 120;
        c.time = QStringLiteral("400.25");
        const QStringList codes = {makeCode(a, 1), makeCode(b, 2), makeCode(a, 3),
                                   makeCode(c, 4), makeCode(a, 5), makeCode(c, 6)};
        const QStringList names = {QStringLiteral("Ann"), QStringLiteral("Bo"),
                                   QStringLiteral("Cy"),  QStringLiteral("Di"),
                                   QStringLiteral("Ed"),  QStringLiteral("Fi")};
        for (qsizetype i = 0; i < codes.size(); ++i)
            QVERIFY(board::testing::TestDatabase::insertVersion1(location, codes[i], names[i]));

        const auto prepare = [&](QStringList& notes) {
            bool ok = false;
            QString error;
            QVERIFY(board::testing::TestDatabase::withConnection(location, [&](QSqlDatabase& db) {
                ok = board::schema::prepare(db, error, [&](const QString& l) { notes << l; });
            }));
            QVERIFY2(ok, qPrintable(error));
        };
        QStringList notes;
        prepare(notes);
        QCOMPARE(notes,
                 QStringList({"schema 3: removed #3 (Cy, " + codes[2] + "): the same game as #1",
                              "schema 3: removed #5 (Ed, " + codes[4] + "): the same game as #1",
                              "schema 3: removed #6 (Fi, " + codes[5] + "): the same game as #4",
                              "schema 3: 3 copies removed; the first entry of each game is kept"}));
        QCOMPARE(board::testing::TestDatabase::scalar(
                     location, QStringLiteral("SELECT MAX(version) FROM schema_version")),
                 QString::number(board::schema::kVersion));
        notes.clear();
        prepare(notes);
        QCOMPARE(notes, QStringList{}); // once migrated, nothing more to say

        Store store;
        QString error;
        QVERIFY2(store.open(location, error), qPrintable(error));
        QList<std::int64_t> ids;
        for (const board::RankedEntry& r : store.page(0, 50).entries)
            ids << r.entry.id;
        QCOMPARE(ids, (QList<std::int64_t>{4, 1, 2}));
        QCOMPARE(store.page(0, 1).entries.value(0).entry.name, QStringLiteral("Di"));
        board::Entry again = board::judge(makeCode(a, 9), QStringLiteral("Gus"), kToday, {}).entry;
        QCOMPARE(store.add(again).outcome, Store::Outcome::Duplicate);
        Played d = a;
        d.keyboard = 10;
        const Store::AddResult fresh =
            store.add(board::judge(makeCode(d, 10), QStringLiteral("Hal"), kToday, {}).entry);
        QCOMPARE(fresh.outcome, Store::Outcome::Added);
        QVERIFY2(fresh.id > 6, "a removed entry's id is not handed out again");
    }

    // Several boards starting on one old database: one migrates it, the others
    // wait and find it done; a new database is made once too. (A new SQLite
    // file is left out: boards turning it to WAL at once can still refuse.)
    void boardsStartingTogetherPrepareOnce_data()
    {
        QTest::addColumn<bool>("old");
        if (m_databases.postgres()) QTest::newRow("a new database") << false;
        QTest::newRow("one of version 1") << true;
    }
    void boardsStartingTogetherPrepareOnce()
    {
        QFETCH(bool, old);
        const QString location = m_databases.fresh();
        Played p;
        p.date = kToday;
        if (old) {
            QVERIFY(board::testing::TestDatabase::createVersion1(location));
            for (std::uint32_t seed = 1; seed <= 3; ++seed)
                QVERIFY(board::testing::TestDatabase::insertVersion1(location, makeCode(p, seed),
                                                                     QStringLiteral("Ann")));
        }
        constexpr int kBoards = 6;
        std::vector<std::unique_ptr<Store>> stores(kBoards);
        std::vector<QString> errors(kBoards);
        std::vector<std::thread> starting;
        for (int i = 0; i < kBoards; ++i)
            starting.emplace_back([&, i] {
                stores[std::size_t(i)] = std::make_unique<Store>();
                stores[std::size_t(i)]->open(location, errors[std::size_t(i)]);
            });
        for (std::thread& t : starting)
            t.join();
        for (const QString& error : errors)
            QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(
            board::testing::TestDatabase::scalar(
                location, QStringLiteral("SELECT COUNT(*) FROM schema_version WHERE version = 3")),
            QStringLiteral("1"));
        QCOMPARE(stores.front()->page(0, 0).total, old ? 1 : 0);
    }

    void storesNamesAsGiven_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("SQL") << "'; DROP TABLE scores;--";
        QTest::newRow("quotes and a backslash") << "O'Brien \"the\" \\";
        QTest::newRow("other scripts") << "Ζωή 李小龍 Ærøskøbing";
        QTest::newRow("beyond the BMP") << QString::fromUcs4(U"\U0001F600 smile");
        QTest::newRow("markup") << "<script>alert(1)</script>";
    }
    void storesNamesAsGiven()
    {
        QFETCH(QString, name);
        board::Entry e = entry(95, 300000, QStringLiteral("c"));
        e.name = name;
        QCOMPARE(m_store->add(e).outcome, Store::Outcome::Added);
        QCOMPARE(m_store->page(0, 1).entries.value(0).entry.name, name);
        QCOMPARE(m_store->add(entry(96, 1, QStringLiteral("d"))).outcome, Store::Outcome::Added);
        QCOMPARE(m_store->page(0, 0).total, 2);
    }

    void removeTakesAnEntryOff()
    {
        const auto a = m_store->add(entry(120, 1000, QStringLiteral("a")));
        const auto b = m_store->add(entry(110, 1000, QStringLiteral("b")));
        QVERIFY(m_store->remove(a.id));
        QVERIFY(!m_store->remove(a.id));
        QVERIFY(!m_store->remove(99999));
        const QList<board::RankedEntry> top = m_store->page(0, 50).entries;
        QCOMPARE(top.size(), 1);
        QCOMPARE(top[0].entry.id, b.id);
        QCOMPARE(top[0].rank, 1);
    }

    void reopenedDatabaseKeepsItsEntries()
    {
        const board::Entry kept = entry(95, 300000, QStringLiteral("kept"));
        QCOMPARE(m_store->add(kept).outcome, Store::Outcome::Added);
        m_store = std::make_unique<Store>();
        QString error;
        QVERIFY2(m_store->open(m_location, error), qPrintable(error));
        QCOMPARE(m_store->page(0, 0).total, 1);
        QCOMPARE(m_store->add(kept).outcome, Store::Outcome::Duplicate);
    }

    // A database of the first schema gets its counts from the entries it
    // holds, and keeps them from then on.
    void countsEntriesOfAnEarlierSchema()
    {
        m_store.reset();
        m_location = m_databases.fresh();
        const QString id = m_databases.postgres()
                               ? QStringLiteral("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY")
                               : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        for (const QString& sql :
             {QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
              QStringLiteral("INSERT INTO schema_version VALUES (1)"),
              QStringLiteral(
                  "CREATE TABLE scores (id %1, code TEXT NOT NULL UNIQUE,"
                  " name TEXT NOT NULL, score INTEGER NOT NULL, time_ms BIGINT NOT NULL,"
                  " time_text TEXT NOT NULL, version TEXT NOT NULL, played TEXT NOT NULL,"
                  " keyboard INTEGER NOT NULL, received TEXT NOT NULL)")
                  .arg(id),
              QStringLiteral(
                  "CREATE INDEX scores_rank ON scores (score DESC, time_ms ASC, id ASC)")})
            writeElsewhere(sql);
        for (const char* row : {"'a', 95, 300000", "'b', 99, 300000", "'c', 95, 300001"})
            writeElsewhere(QStringLiteral("INSERT INTO scores (code, score, time_ms, name,"
                                          " time_text, version, played, keyboard, received)"
                                          " VALUES (%1, 'n', '300', '" QUILLORN_VERSION
                                          "', '2026-12-22', 50,"
                                          " '2026-12-22T00:00:00.000Z')")
                               .arg(QString::fromLatin1(row)));
        m_store = std::make_unique<Store>();
        QString error;
        QVERIFY2(m_store->open(m_location, error), qPrintable(error));
        QCOMPARE(board::testing::TestDatabase::scalar(
                     m_location, QStringLiteral("SELECT MAX(version) FROM schema_version")),
                 QString::number(board::schema::kVersion));
        QCOMPARE(m_store->page(0, 0).total, 3);
        QCOMPARE(m_store->page(2, 5).entries.value(0).entry.code, QStringLiteral("c"));
        QCOMPARE(m_store->add(entry(96, 1000, QStringLiteral("d"))).rank, 2);
        QCOMPARE(m_store->page(0, 0).total, 4);
    }

    void refusesADatabaseOfANewerBoard()
    {
        m_store.reset();
        QVERIFY(board::testing::TestDatabase::exec(
            m_location, QStringLiteral("UPDATE schema_version SET version = 99")));
        Store store;
        QString error;
        QVERIFY(!store.open(m_location, error));
        QVERIFY2(error.contains(QStringLiteral("version 99")), qPrintable(error));
    }

    void refusesAnUnreachableDatabase()
    {
        Store store;
        QString error;
        const QString location =
            m_databases.postgres()
                ? QStringLiteral("postgresql://nobody@/none?host=/nonexistent&connect_timeout=2")
                : QStringLiteral("/proc/no/such/folder/board.sqlite");
        QVERIFY(!store.open(location, error));
        QVERIFY(!error.isEmpty());
        QVERIFY2(!Store::displayName(QStringLiteral("postgresql://k:secret@db.example/b"))
                      .contains(QStringLiteral("secret")),
                 "a password is never printed");
    }

    void keeperImportsListsAndExports()
    {
        QString out;
        QString err;
        QTextStream o(&out);
        QTextStream e(&err);
        board::keeper::Context c{*m_store, {}, kToday, o, e};
        Played p;
        p.date = kToday;
        const QString good = makeCode(p, 7);
        const QString goodAgain = makeCode(p, 9); // the same game, other random digits
        const Played good0 = p;
        p.score = 130;
        const QString better = makeCode(p, 8);
        const QString mails = "From: =Evil <e@example.net>\n\n" + good +
                              "\n\nBo: " + board::testing::tampered(better) + "\nCy: " + better +
                              "\nDi: " + goodAgain + "\n";
        QCOMPARE(board::keeper::import(c, mails), 1);
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4); // one line per code; the count goes to standard error
        QVERIFY2(lines[0].startsWith(QStringLiteral("line 3, =Evil: added #")), qPrintable(out));
        QVERIFY(lines[1].contains(QStringLiteral("Bo: refused: score-mismatch")));
        QVERIFY(lines[2].contains(QStringLiteral("Cy: added")));
        QVERIFY(lines[2].contains(QStringLiteral("at rank 1")));
        QVERIFY(lines[3].contains(QStringLiteral("Di: refused: duplicate")));
        QCOMPARE(err, QStringLiteral("2 added, 2 refused\n"));
        err.clear();
        QCOMPARE(board::keeper::add(c, QStringLiteral("Gus"), makeCode(good0, 10)), 1);
        QCOMPARE(err, QStringLiteral("refused: duplicate: this game is on the board already\n"));

        out.clear();
        QCOMPARE(board::keeper::list(c), 0);
        QCOMPARE(out.count(QLatin1Char('\n')), 3);
        QVERIFY(out.section(QLatin1Char('\n'), 1, 1).endsWith(QStringLiteral("  Cy")));

        out.clear();
        QCOMPARE(board::keeper::exportCsv(c), 0);
        const QStringList rows = out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows[0].startsWith(QStringLiteral("rank,id,name,score,time")));
        QVERIFY(rows[1].startsWith(QStringLiteral("1,")));
        // A spreadsheet would run a cell that begins with "=".
        QVERIFY2(rows[2].contains(QStringLiteral(",\"'=Evil\",")), qPrintable(rows[2]));
        QVERIFY(rows[2].endsWith(QLatin1Char(',') + good));

        out.clear();
        const qint64 id = m_store->page(0, 1).entries.value(0).entry.id;
        QCOMPARE(board::keeper::remove(c, id), 0);
        QCOMPARE(board::keeper::remove(c, id), 1);
        QCOMPARE(m_store->page(0, 0).total, 1);
    }

    void defaultLocationFollowsXdg()
    {
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", "/srv/state");
        QCOMPARE(Store::defaultLocation(), QStringLiteral("/srv/state/quillorn/board.sqlite"));
        qputenv("XDG_STATE_HOME", "relative/is/ignored");
        QCOMPARE(Store::defaultLocation(),
                 QDir::homePath() + QStringLiteral("/.local/state/quillorn/board.sqlite"));
        qputenv("XDG_STATE_HOME", saved);
    }
};

QTEST_GUILESS_MAIN(TstBoardStore)
#include "tst_board_store.moc"
