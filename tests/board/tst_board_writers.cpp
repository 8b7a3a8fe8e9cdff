// SPDX-License-Identifier: MIT
// Many writers on one database, through the real server (SQLite, or
// PostgreSQL when QUILLORN_BOARD_POSTGRES is set): the keeper's add, remove
// and import and a second server's submission on every server's page within
// 1 s; 32 clients sending 200 codes each, every code twice at once, ending
// with exactly one entry per code; SIGKILL in the middle of a burst losing
// nothing that was acknowledged, the file intact after it.
#include "code_maker.h"
#include "http_client.h"
#include "test_board.h"

#include "board/store.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using board::testing::anyRate;
using board::testing::apiBody;
using board::testing::HttpClient;
using board::testing::jsonOf;
using board::testing::makeCode;
using board::testing::TestBoard;
using board::testing::textOf;
using board::testing::today;

namespace {

// The keeper's command on a database, as a keeper types it; its standard output.
QString keeper(const QString& database, const QStringList& args, int* status = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(qEnvironmentVariable("QUILLORN_BOARD"),
            args + QStringList{QStringLiteral("--database"), database});
    p.waitForFinished(20'000);
    if (status) *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Milliseconds until the top page on `port` shows (or no longer shows)
// `text`, looked at every 20 ms; -1 when 3 s were not enough.
qint64 msUntilPage(int port, const QString& text, bool shown = true)
{
    HttpClient http("127.0.0.1", port);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
        const auto r = http.Get("/");
        if (r && r->status == 200 && textOf(r).contains(text) == shown) return t.elapsed();
        QThread::msleep(20);
    }
    return -1;
}

} // namespace

class TstBoardWriters : public QObject {
    Q_OBJECT
    board::testing::TestDatabase m_databases;

  private Q_SLOTS:
    // The keeper's add, remove and import, and a submission through another
    // server on the same database, are on every server's page within 1 s;
    // the JSON has them at once.
    void everyWriterShowsWithinASecond()
    {
        const QString database = m_databases.fresh();
        TestBoard a(m_databases);
        TestBoard b(m_databases);
        QVERIFY(a.startOn(database, anyRate()));
        QVERIFY(b.startOn(database, anyRate()));
        QCOMPARE(msUntilPage(a.port(), QStringLiteral("No scores yet")) >= 0, true);
        QCOMPARE(msUntilPage(b.port(), QStringLiteral("No scores yet")) >= 0, true);
        const auto within = [](qint64 ms) { return ms >= 0 && ms <= 1000; };

        int status = 0;
        const QString added = keeper(database,
                                     {QStringLiteral("add"), QStringLiteral("--name"),
                                      QStringLiteral("Keeper"), makeCode(today(130), 21)},
                                     &status);
        QCOMPARE(status, 0);
        qint64 ms = msUntilPage(a.port(), QStringLiteral(">Keeper<"));
        QVERIFY2(within(ms), qPrintable(QStringLiteral("add: %1 ms").arg(ms)));

        HttpClient viaA("127.0.0.1", a.port());
        const auto r =
            viaA.Post("/api/submit", apiBody(QStringLiteral("ViaA"), makeCode(today(), 22)),
                      "application/json");
        QCOMPARE(r->status, 201);
        HttpClient viaB("127.0.0.1", b.port());
        QCOMPARE(jsonOf(viaB.Get("/scores.json")).value(QStringLiteral("total")).toInt(), 2);
        ms = msUntilPage(b.port(), QStringLiteral(">ViaA<"));
        QVERIFY2(within(ms), qPrintable(QStringLiteral("the other server: %1 ms").arg(ms)));

        const QString id = added.section(QLatin1Char('#'), 1).section(QLatin1Char(' '), 0, 0);
        keeper(database, {QStringLiteral("remove"), id}, &status);
        QCOMPARE(status, 0);
        ms = msUntilPage(b.port(), QStringLiteral(">Keeper<"), false);
        QVERIFY2(within(ms), qPrintable(QStringLiteral("remove: %1 ms").arg(ms)));

        QTemporaryFile mail;
        QVERIFY(mail.open());
        mail.write(("Mailed: " + makeCode(today(140), 23) + "\n").toUtf8());
        mail.close();
        keeper(database, {QStringLiteral("import"), mail.fileName()}, &status);
        QCOMPARE(status, 0);
        ms = msUntilPage(a.port(), QStringLiteral(">Mailed<"));
        QVERIFY2(within(ms), qPrintable(QStringLiteral("import: %1 ms").arg(ms)));
    }

    // 32 clients, 200 distinct codes each; every code is also sent by the
    // next client at the same time, and only one of the two may count.
    void manyClientsAtOnce()
    {
        TestBoard board(m_databases);
        QVERIFY(board.start(anyRate()));
        constexpr int kClients = 32;
        constexpr int kCodes = 200;
        std::vector<std::string> bodies;
        for (int i = 0; i < kClients * kCodes; ++i)
            bodies.push_back(apiBody(
                QStringLiteral("p%1").arg(i),
                makeCode(today(90 + i % 150, QString::number(300 + i / 1000.0)), 1000 + i)));
        std::atomic<int> created{0};
        std::atomic<int> duplicates{0};
        std::atomic<int> resent{0};
        std::atomic<int> other{0};
        std::mutex failuresMutex;
        QStringList failures;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                HttpClient http("127.0.0.1", board.port());
                http.setTimeout(30);
                const int neighbour = (c + 1) % kClients;
                for (int i = 0; i < kCodes; ++i)
                    for (const int owner : {c, neighbour}) {
                        const std::string& body = bodies[std::size_t(owner * kCodes + i)];
                        auto r = http.Post("/api/submit", body, "application/json");
                        // A connection lost on the way is sent again, as any
                        // client would; the answer may then be 409.
                        if (!r) {
                            ++resent;
                            r = http.Post("/api/submit", body, "application/json");
                        }
                        if (!r || (r->status != 201 && r->status != 409)) {
                            std::lock_guard lock(failuresMutex);
                            failures << (r ? QString::number(r->status)
                                           : QString::fromStdString(r.error()));
                        }
                        (!r                 ? other
                         : r->status == 201 ? created
                         : r->status == 409 ? duplicates
                                            : other)++;
                    }
            });
        for (std::thread& t : clients)
            t.join();
        failures.removeDuplicates();
        QVERIFY2(other.load() == 0, qPrintable(failures.join(QLatin1Char(' '))));
        QCOMPARE(created.load() + duplicates.load(), 2 * kClients * kCodes);
        QVERIFY(created.load() <= kClients * kCodes);
        QVERIFY(created.load() >= kClients * kCodes - resent.load());
        if (resent.load() > 0)
            qWarning("%d requests sent again after a lost connection", resent.load());
        HttpClient http("127.0.0.1", board.port());
        const auto r = http.Get("/scores.json?limit=1");
        QCOMPARE(jsonOf(r).value(QStringLiteral("total")).toInt(), kClients * kCodes);
    }

    // Whatever was acknowledged before the kill is there afterwards, and the
    // database opens as if nothing had happened.
    void killedMidBurstKeepsWhatItAcknowledged()
    {
        const QString database = m_databases.fresh();
        TestBoard board(m_databases);
        QVERIFY(board.startOn(database, anyRate()));
        std::mutex mutex;
        QStringList acknowledged;
        std::atomic<bool> stop{false};
        std::atomic<int> seed{0};
        std::vector<std::thread> clients;
        for (int c = 0; c < 8; ++c)
            clients.emplace_back([&] {
                HttpClient http("127.0.0.1", board.port());
                while (!stop) {
                    const int n = seed++;
                    const QString code = makeCode(
                        today(90 + n % 150, QString::number(300 + n / 1000.0)), 50'000 + n);
                    const auto r = http.Post("/api/submit", apiBody(QStringLiteral("k"), code),
                                             "application/json");
                    if (!r) break;
                    if (r->status == 201) {
                        std::lock_guard lock(mutex);
                        acknowledged << code;
                    }
                }
            });
        QTRY_VERIFY_WITH_TIMEOUT((std::lock_guard(mutex), acknowledged.size() >= 300), 30'000);
        board.kill();
        stop = true;
        for (std::thread& t : clients)
            t.join();

        if (!m_databases.postgres())
            QCOMPARE(board::testing::TestDatabase::scalar(database,
                                                          QStringLiteral("PRAGMA integrity_check")),
                     QStringLiteral("ok"));
        board::Store store;
        QString error;
        QVERIFY2(store.open(database, error), qPrintable(error));
        QSet<QString> stored;
        for (const board::RankedEntry& r : store.page(0, 1'000'000).entries)
            stored.insert(r.entry.code);
        for (const QString& code : acknowledged)
            QVERIFY2(stored.contains(code), qPrintable(code));
        QVERIFY(stored.size() >= acknowledged.size());
    }
};

QTEST_GUILESS_MAIN(TstBoardWriters)
#include "tst_board_writers.moc"
