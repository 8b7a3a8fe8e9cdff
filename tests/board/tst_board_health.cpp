// SPDX-License-Identifier: MIT
// What the real server says about its database when the database goes wrong
// under it: a corrupt file at start, the file removed or replaced while it
// runs, and a PostgreSQL server restarted under it (the test's own, from
// with_postgres.sh, which also says how to stop and start it).
#include "code_maker.h"
#include "scoring/version.h"
#include "raw_http.h"
#include "test_board.h"

#include "board/entry.h"
#include "board/store.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using board::testing::exchange;
using board::testing::makeCode;
using board::testing::anyRate;
using board::testing::bodyOf;
using board::testing::statusOf;
using board::testing::TestBoard;

namespace {

QByteArray submission(std::uint32_t seed)
{
    board::testing::Played p;
    p.date = QDate::currentDate();
    p.score = 90 + int(seed % 1000); // one game per seed
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("name"), QStringLiteral("Ann")},
                                  {QStringLiteral("code"), makeCode(p, seed)}})
            .toJson(QJsonDocument::Compact);
    return "POST /api/submit HTTP/1.1\r\nHost: b\r\nContent-Type: application/json\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A board file with 300 entries, written by the store itself.
bool fill(const QString& location)
{
    board::Store store;
    QString error;
    if (!store.open(location, error)) return false;
    for (int i = 0; i < 300; ++i) {
        board::testing::Played p;
        p.score = 95 + i; // a game of its own each
        board::Entry e;
        e.code = makeCode(p, 7000 + i);
        e.name = QStringLiteral("player %1").arg(i);
        e.score = p.score;
        e.timeMs = 300'500;
        e.timeText = QStringLiteral("300.5");
        e.version = QStringLiteral(QUILLORN_VERSION);
        e.played = p.date;
        e.keyboard = 75;
        if (store.add(e).outcome != board::Store::Outcome::Added) return false;
    }
    return true;
}

} // namespace

class TstBoardHealth : public QObject {
    Q_OBJECT
    board::testing::TestDatabase m_databases;

  private Q_SLOTS:
    // Garbage over every page but the first: the file still opens, and only
    // a check of its pages shows the damage.
    void refusesACorruptFileAtStart_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("serve") << QStringList{QStringLiteral("serve"), QStringLiteral("--listen"),
                                              QStringLiteral("127.0.0.1:0")};
        QTest::newRow("list") << QStringList{QStringLiteral("list")};
    }
    void refusesACorruptFileAtStart()
    {
        QFETCH(QStringList, command);
        const QString location = m_databases.fresh();
        QVERIFY(fill(location));
        QFile file(location);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 3 * 4096);
        // The second half: the schema's pages stay whole, rows and index do not.
        const qint64 from = file.size() / 4096 / 2 * 4096;
        QByteArray garbage(int(file.size() - from), '\0');
        for (qsizetype i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919 + 13) % 251);
        QVERIFY(file.seek(from));
        QCOMPARE(file.write(garbage), garbage.size());
        file.close();

        QProcess p;
        p.start(qEnvironmentVariable("QUILLORN_BOARD"),
                command + QStringList{QStringLiteral("--database"), location});
        const bool finished = p.waitForFinished(10'000);
        if (!finished) p.kill();
        QVERIFY2(finished, "it went on with a corrupt file");
        QCOMPARE(p.exitCode(), 1);
        const QStringList lines = QString::fromUtf8(p.readAllStandardError())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(location) && lines[0].contains(QLatin1String("damaged")),
                 qPrintable(lines[0]));
    }

    // The file unlinked (with its -wal and -shm) or replaced by another: no
    // submission is acknowledged into a file that no one will open again.
    void noticesTheFileGoneOrReplaced_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("unlinked") << false;
        QTest::newRow("replaced") << true;
    }
    void noticesTheFileGoneOrReplaced()
    {
        QFETCH(bool, replaced);
        const QString location = m_databases.fresh();
        const QString other = m_databases.fresh();
        QVERIFY(fill(other));
        TestBoard board(m_databases);
        QVERIFY(board.startOn(location, anyRate()));
        for (std::uint32_t seed = 1; seed <= 3; ++seed)
            QCOMPARE(statusOf(exchange(board.port(), submission(seed))), 201);
        QCOMPARE(statusOf(board.get("/healthz")), 200);

        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(location + QLatin1String(suffix));
        if (replaced) QVERIFY(QFile::rename(other, location));
        for (std::uint32_t seed = 10; seed < 20; ++seed)
            QVERIFY(statusOf(exchange(board.port(), submission(seed))) != 201);

        QByteArray health;
        QTRY_VERIFY_WITH_TIMEOUT(statusOf(health = board.get("/healthz")) == 503, 3000);
        QVERIFY2(bodyOf(health).contains(location.toUtf8()), health.constData());
        QCOMPARE(statusOf(board.get("/")), 503);
        QVERIFY(bodyOf(board.get("/")).contains("unavailable"));
        QTest::qWait(1500); // one line for the change, not one a probe
        QCOMPARE(board.errors().count(location), 1);
    }

    // Stopped under a running board and started again: no submission is
    // acknowledged while it is down, the pages say so, and the board takes
    // submissions again within seconds on its own.
    // Boards started together on a file that does not exist yet: each opens
    // it, one creates the tables, and each switches it to WAL, which takes
    // the file for a moment; none may give up on the others.
    void boardsOpenANewFileTogether()
    {
        QTemporaryDir dir;
        constexpr int kRounds = 30;
        constexpr int kBoards = 8;
        QStringList failures;
        for (int round = 0; round < kRounds; ++round) {
            const QString file = dir.filePath(QStringLiteral("new%1.sqlite").arg(round));
            std::vector<std::unique_ptr<QProcess>> boards;
            for (int i = 0; i < kBoards; ++i) {
                boards.push_back(std::make_unique<QProcess>());
                boards.back()->start(qEnvironmentVariable("QUILLORN_BOARD"),
                                     {QStringLiteral("list"), QStringLiteral("--database"), file});
            }
            for (const auto& b : boards) {
                QVERIFY(b->waitForFinished(20'000));
                if (b->exitStatus() != QProcess::NormalExit || b->exitCode() != 0)
                    failures << QString::fromUtf8(b->readAllStandardError()).trimmed();
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 of %2 failed, first: %3")
                                                    .arg(failures.size())
                                                    .arg(kRounds * kBoards)
                                                    .arg(failures.value(0))));
    }

    void outlivesAPostgresRestart()
    {
        const QString control = qEnvironmentVariable("QUILLORN_BOARD_POSTGRES_CTL");
        QVERIFY2(m_databases.postgres() && !control.isEmpty(),
                 "runs under with_postgres.sh, which sets QUILLORN_BOARD_POSTGRES_CTL");
        TestBoard board(m_databases);
        QVERIFY(board.start(anyRate()));
        QCOMPARE(statusOf(exchange(board.port(), submission(1))), 201);
        QCOMPARE(statusOf(board.get("/healthz")), 200);

        QCOMPARE(QProcess::execute(control, {QStringLiteral("stop")}), 0);
        QVERIFY(statusOf(exchange(board.port(), submission(2))) != 201);
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(board.get("/healthz")), 503, 3000);
        const QByteArray page = board.get("/");
        QCOMPARE(statusOf(page), 503);
        QVERIFY(bodyOf(page).contains("unavailable"));
        QVERIFY(!bodyOf(page).contains("No scores yet"));
        QCOMPARE(statusOf(exchange(board.port(), submission(3))), 503);

        QCOMPARE(QProcess::execute(control, {QStringLiteral("start")}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(board.get("/healthz")), 200, 10'000);
        QCOMPARE(statusOf(exchange(board.port(), submission(4))), 201);
        QVERIFY(bodyOf(board.get("/")).contains("player") ||
                bodyOf(board.get("/")).contains("Ann"));
        QVERIFY(board.errors().contains(QLatin1String("unavailable")));
        QVERIFY(board.errors().contains(QLatin1String("available again")));
        // The outage is told in those two lines, not in dozens from the
        // drivers about each statement and connection it took with it.
        const QStringList lines = board.errors().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines)
            QVERIFY2(line.startsWith(QLatin1String("quillorn-board: ")),
                     qPrintable(board.errors()));
        QVERIFY2(lines.size() <= 3, qPrintable(board.errors()));
    }
};

QTEST_GUILESS_MAIN(TstBoardHealth)
#include "tst_board_health.moc"
