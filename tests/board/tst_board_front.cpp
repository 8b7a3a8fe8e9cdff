// SPDX-License-Identifier: MIT
// The real server's HTTP front under clients that want to hold it up: 400
// slow, silent or half-sending connections from four addresses while a
// visitor is timed; a header flood (101 fields, a 17 KiB field, lines
// without end) cut off with the server's memory read from /proc; pipelined
// requests answered in order; malformed requests answered and closed at
// once; each timeout; the cap per address; a server with 64 descriptors
// that must accept again. And what an operator reads from it: the access
// log's lines, /metrics (for this machine only behind a proxy), --help and
// --version.
#include "raw_http.h"
#include "test_board.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <vector>

using board::testing::completeAnswer;
using board::testing::connectFrom;
using board::testing::exchange;
using board::testing::hardened;
using board::testing::readUntilClosed;
using board::testing::TestBoard;
using board::testing::timedVisit;

namespace {

// The answers in `bytes`, split by their heads and Content-Length.
QList<QByteArray> answers(QByteArray bytes)
{
    QList<QByteArray> list;
    while (completeAnswer(bytes)) {
        const qsizetype end = bytes.indexOf("\r\n\r\n");
        const qsizetype at = bytes.left(end).indexOf("\r\nContent-Length: ");
        const qsizetype length =
            at < 0 ? 0 : bytes.mid(at + 18, 12).split('\r').front().toLongLong();
        list << bytes.left(end + 4 + length);
        bytes = bytes.mid(end + 4 + length);
    }
    return list;
}

} // namespace

class TstBoardFront : public QObject {
    Q_OBJECT
    board::testing::TestDatabase m_databases;

  private Q_SLOTS:
    // 400 connections from four addresses, each reopened as soon as the
    // server closes it, as an attacker would.
    void crowdsHoldUpNoVisitor_data()
    {
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QByteArray>("trickle"); // sent every 300 ms
        QTest::newRow("a header byte now and then")
            << QByteArray("GET / HTTP/1.1\r\nX-Slow: ") << QByteArray("a");
        QTest::newRow("a request line, then nothing")
            << QByteArray("GET / HTTP/1.1\r\n") << QByteArray();
        QTest::newRow("connected, never a byte") << QByteArray() << QByteArray();
        QTest::newRow("half a body")
            << QByteArray("POST /api/submit HTTP/1.1\r\nHost: b\r\nContent-Length: 900\r\n\r\n{")
            << QByteArray(" ");
    }
    void crowdsHoldUpNoVisitor()
    {
        QFETCH(QByteArray, opening);
        QFETCH(QByteArray, trickle);
        TestBoard board(m_databases);
        QVERIFY(board.start());
        std::vector<std::unique_ptr<QTcpSocket>> crowd(400);
        const auto keepUp = [&] {
            for (std::size_t i = 0; i < crowd.size(); ++i) {
                auto& s = crowd[i];
                if (s && s->state() == QAbstractSocket::ConnectedState) {
                    if (!trickle.isEmpty()) s->write(trickle);
                    continue;
                }
                s = connectFrom(board.port(), QStringLiteral("127.0.0.%1").arg(2 + i % 4), 2000);
                if (s) s->write(opening);
            }
        };
        qint64 slowest = 0;
        for (int round = 0; round < 8; ++round) {
            keepUp();
            QTest::qWait(300);
            if (round < 3) continue;
            const qint64 ms = timedVisit(board.port(), 3000);
            QVERIFY2(ms >= 0, "a visitor got no page within 3 s");
            slowest = std::max(slowest, ms);
        }
        qInfo("slowest visit beside the crowd: %lld ms", slowest);
        QVERIFY2(slowest < 1000, qPrintable(QString::number(slowest)));
    }

    // Refused once the head passes its limits, and the server's memory stays
    // where it was.
    void headerFloodIsCutOff_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("endless");
        QByteArray fields = "GET / HTTP/1.1\r\nHost: b\r\n";
        for (int i = 0; i < 101; ++i)
            fields += "X-" + QByteArray::number(i) + ": 1\r\n";
        QTest::newRow("101 fields") << fields + "\r\n" << false;
        QTest::newRow("one field of 17 KiB")
            << "GET / HTTP/1.1\r\nX-Big: " + QByteArray(17 * 1024, 'a') + "\r\n\r\n"
            << false;
        QTest::newRow("field lines without end") << QByteArray("GET / HTTP/1.1\r\n") << true;
    }
    void headerFloodIsCutOff()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, endless);
        TestBoard board(m_databases);
        QVERIFY(board.start());
        const qint64 before = board.residentKiB();
        const auto s = connectFrom(board.port());
        QVERIFY(s);
        s->write(head);
        QByteArray answer;
        if (endless) {
            QByteArray lines;
            for (int i = 0; lines.size() < 256 * 1024; ++i)
                lines += "X-Flood-" + QByteArray::number(i) + ": aaaaaaaaaaaaaaaaaaaaaaaa\r\n";
            QElapsedTimer t;
            t.start();
            // At most 4 s or 1 GiB; a sound server stops it after 16 KiB.
            for (qint64 sent = 0;
                 t.elapsed() < 4000 && sent < (qint64(1) << 30) &&
                 s->state() == QAbstractSocket::ConnectedState && !answer.contains("\r\n\r\n");
                 sent += lines.size()) {
                s->write(lines);
                s->waitForBytesWritten(200);
                answer += s->readAll();
            }
        }
        answer += readUntilClosed(*s, 2000);
        const qint64 after = board.residentKiB();
        qInfo("resident memory %lld KiB before, %lld KiB after", before, after);
        QVERIFY2(answer.startsWith("HTTP/1.1 431 "), answer.left(80).constData());
        // A flood read without a limit grows by hundreds of MiB in those 4 s;
        // the growth is what counts, since a sanitizer build starts larger.
        QVERIFY2(after - before < 16 * 1024, qPrintable(QString::number(after - before)));
        QVERIFY(timedVisit(board.port(), 3000) >= 0);
    }

    void pipelinedRequestsAreAnsweredInOrder()
    {
        TestBoard board(m_databases);
        QVERIFY(board.start());
        const auto s = connectFrom(board.port());
        QVERIFY(s);
        s->write("GET /healthz HTTP/1.1\r\nHost: b\r\n\r\n"
                 "GET /style.css HTTP/1.1\r\nHost: b\r\n\r\n"
                 "POST /api/submit HTTP/1.1\r\nHost: b\r\nContent-Length: 2\r\n\r\n{}"
                 "GET /no/such/page HTTP/1.1\r\nHost: b\r\n\r\n");
        QByteArray bytes;
        QElapsedTimer t;
        t.start();
        while (answers(bytes).size() < 4 && t.elapsed() < 3000 &&
               s->state() == QAbstractSocket::ConnectedState)
            if (s->waitForReadyRead(100)) bytes += s->readAll();
        const QList<QByteArray> got = answers(bytes);
        QCOMPARE(got.size(), 4);
        QVERIFY(got[0].startsWith("HTTP/1.1 200 ") && got[0].endsWith("\r\n\r\nok\n"));
        QVERIFY(got[1].startsWith("HTTP/1.1 200 ") && got[1].contains("text/css"));
        QVERIFY(got[2].startsWith("HTTP/1.1 400 ") && got[2].contains("bad-request"));
        QVERIFY(got[3].startsWith("HTTP/1.1 404 "));
        QVERIFY(t.elapsed() < 1000);
        QCOMPARE(s->state(), QAbstractSocket::ConnectedState); // kept alive
    }

    // Answered, then closed at once: what follows would not be a request.
    void refusedRequestsCloseAtOnce_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("a TLS hello")
            << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15) << 400;
        QTest::newRow("a method alone") << QByteArray("GET\r\n\r\n") << 400;
        QTest::newRow("words after the version")
            << QByteArray("GET / HTTP/1.1 and more\r\n\r\n") << 400;
        QTest::newRow("a field without a colon")
            << QByteArray("GET / HTTP/1.1\r\nHost b\r\n\r\n") << 400;
        QTest::newRow("a body announced as 100 MB")
            << QByteArray(
                   "POST /api/submit HTTP/1.1\r\nHost: t\r\nContent-Length: 100000000\r\n\r\n{")
            << 413;
        QTest::newRow("chunked")
            << QByteArray("POST /api/submit HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n"
                          "\r\n2400\r\naaaa")
            << 411;
    }
    void refusedRequestsCloseAtOnce()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        TestBoard board(m_databases);
        QVERIFY(board.start());
        const auto s = connectFrom(board.port());
        QVERIFY(s);
        s->write(request);
        qint64 closedAfter = -1;
        const QByteArray answer = readUntilClosed(*s, 3000, &closedAfter);
        QVERIFY2(answer.startsWith("HTTP/1.1 " + QByteArray::number(status) + ' '),
                 answer.left(80).toHex().constData());
        QVERIFY(hardened(answer));
        QVERIFY(answer.contains("\r\nConnection: close\r\n"));
        QVERIFY2(closedAfter >= 0 && closedAfter < 1000, qPrintable(QString::number(closedAfter)));
    }

    void stalledConnectionsAreClosed_data()
    {
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QByteArray>("trickle"); // sent every 200 ms
        QTest::newRow("a head that never ends")
            << QByteArray("GET / HTTP/1.1\r\nX-Slow: ") << QByteArray("a");
        QTest::newRow("a body that never ends")
            << QByteArray("POST /submit HTTP/1.1\r\nHost: b\r\nContent-Length: 4000\r\n\r\nc")
            << QByteArray("c");
        QTest::newRow("kept alive, then silent")
            << QByteArray("GET /healthz HTTP/1.1\r\nHost: b\r\n\r\n") << QByteArray();
        QTest::newRow("never a byte") << QByteArray() << QByteArray();
    }
    void stalledConnectionsAreClosed()
    {
        QFETCH(QByteArray, opening);
        QFETCH(QByteArray, trickle);
        TestBoard board(m_databases);
        QVERIFY(board.start({QStringLiteral("--head-timeout"), QStringLiteral("1"),
                             QStringLiteral("--body-timeout"), QStringLiteral("1"),
                             QStringLiteral("--idle-timeout"), QStringLiteral("1")}));
        const auto s = connectFrom(board.port());
        QVERIFY(s);
        s->write(opening);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 4000 && s->state() == QAbstractSocket::ConnectedState) {
            if (!trickle.isEmpty()) s->write(trickle);
            s->waitForBytesWritten(50);
            s->waitForReadyRead(200);
            s->readAll();
        }
        QVERIFY(s->state() != QAbstractSocket::ConnectedState);
        QVERIFY2(t.elapsed() >= 800 && t.elapsed() < 3000,
                 qPrintable(QString::number(t.elapsed())));
    }

    void capsConnectionsPerAddress()
    {
        TestBoard board(m_databases);
        QVERIFY(
            board.start({QStringLiteral("--max-connections-per-address"), QStringLiteral("8")}));
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < 8; ++i) {
            held.push_back(connectFrom(board.port(), QStringLiteral("127.0.0.2")));
            QVERIFY(held.back());
        }
        QTest::qWait(100);
        const auto ninth = connectFrom(board.port(), QStringLiteral("127.0.0.2"));
        QVERIFY(ninth);
        ninth->write("GET / HTTP/1.1\r\nHost: b\r\n\r\n");
        qint64 closedAfter = -1;
        const QByteArray answer = readUntilClosed(*ninth, 3000, &closedAfter);
        QVERIFY2(closedAfter >= 0 && closedAfter < 1000, answer.left(80).constData());
        QVERIFY(!answer.startsWith("HTTP/1.1 200 "));
        for (auto& s : held)
            QCOMPARE(s->state(), QAbstractSocket::ConnectedState);
        QVERIFY(timedVisit(board.port(), 3000) >= 0); // another address
        held.clear();
        QTRY_VERIFY_WITH_TIMEOUT(
            exchange(board.port(), "GET /healthz HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200 "),
            3000);
    }

    // Connections beyond the open-files limit are lost, never the listener.
    void acceptsAgainAfterRunningOutOfDescriptors()
    {
        TestBoard board(m_databases);
        board.limitOpenFiles(64);
        QVERIFY(board.start());
        std::vector<std::unique_ptr<QTcpSocket>> many;
        for (int i = 0; i < 100; ++i)
            if (auto s =
                    connectFrom(board.port(), QStringLiteral("127.0.0.%1").arg(2 + i % 4), 1000))
                many.push_back(std::move(s));
        QTest::qWait(300);
        many.clear();
        QTest::qWait(300);
        qint64 ms = -1;
        for (int i = 0; i < 5 && ms < 0; ++i)
            ms = timedVisit(board.port(), 2000);
        QVERIFY(ms >= 0);
        QVERIFY(board.running());
    }

    void logsEachRequestAndCountsThem()
    {
        TestBoard board(m_databases);
        QVERIFY(board.start());
        QVERIFY(
            exchange(board.port(), "GET /scores.json?offset=3&limit=1 HTTP/1.1\r\nHost: b\r\n\r\n")
                .startsWith("HTTP/1.1 200 "));
        QVERIFY(exchange(board.port(), "GET /nowhere?secret=x HTTP/1.1\r\nHost: b\r\n\r\n")
                    .startsWith("HTTP/1.1 404 "));
        // A request is counted, then logged, once its answer is written, which
        // its client may see first: the counts are read once both are logged.
        QTRY_VERIFY_WITH_TIMEOUT(board.output().contains(QLatin1String("/nowhere")), 3000);
        const QByteArray metrics =
            exchange(board.port(), "GET /metrics HTTP/1.1\r\nHost: b\r\n\r\n");
        QVERIFY2(metrics.startsWith("HTTP/1.1 200 "), metrics.left(80).constData());
        QVERIFY(metrics.contains("\r\nContent-Type: text/plain; version=0.0.4"));
        for (const char* line :
             {"\nquillorn_board_requests_total{status=\"200\"} ",
              "\nquillorn_board_requests_total{status=\"404\"} 1\n",
              "\nquillorn_board_request_duration_seconds_bucket{le=\"+Inf\"} 2\n",
              "\nquillorn_board_request_duration_seconds_count 2\n",
              "\nquillorn_board_submissions_total{outcome=\"accepted\"} 0\n",
              "\nquillorn_board_store_up 1\n", "\nquillorn_board_connections_open "})
            QVERIFY2(metrics.contains(line), line);
        // One line per request: time, client, method, path without the
        // query's values, status, bytes, milliseconds.
        static const QRegularExpression logLine(QStringLiteral(
            "^127\\.0\\.0\\.1 - - \\[\\d\\d/[A-Z][a-z][a-z]/\\d{4}:\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\\] "
            "\"GET (\\S+) HTTP/1\\.1\" (\\d{3}) (\\d+) (\\d+\\.\\d{3})$"));
        QStringList paths;
        QTRY_VERIFY_WITH_TIMEOUT(board.output().count(QLatin1Char('\n')) >= 4, 3000);
        for (const QString& line : board.output().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.contains(QLatin1String("serving"))) continue;
            const auto m = logLine.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            paths << m.captured(1) + QLatin1Char(' ') + m.captured(2);
        }
        // Each I/O thread writes its lines in bursts, so threads may interleave.
        paths.sort();
        QCOMPARE(paths,
                 (QStringList{QStringLiteral("/metrics 200"), QStringLiteral("/nowhere?secret 404"),
                              QStringLiteral("/scores.json?offset&limit 200")}));
    }

    // Behind a proxy the metrics are for the proxy's machine only.
    void metricsStayOnThisMachine()
    {
        TestBoard board(m_databases);
        QVERIFY(board.start({QStringLiteral("--behind-proxy")}));
        QVERIFY(exchange(board.port(), "GET /metrics HTTP/1.1\r\nX-Real-IP: 203.0.113.9\r\n\r\n")
                    .startsWith("HTTP/1.1 404 "));
        QVERIFY(
            exchange(board.port(), "GET /metrics HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200 "));
    }

    // Behind a proxy, one client's address is counted once however the proxy
    // writes it, and what is no address is refused, never counted.
    void countsEachProxiedClientOnce()
    {
        TestBoard board(m_databases);
        QVERIFY(board.start({QStringLiteral("--behind-proxy"), QStringLiteral("--max-per-minute"),
                             QStringLiteral("2")}));
        const auto submit = [&](const QByteArray& from) {
            const QByteArray body = "{\"name\": \"Ann\", \"code\": \"no\"}";
            return exchange(board.port(),
                            "POST /api/submit HTTP/1.1\r\nHost: b\r\nX-Real-IP: " + from +
                                "\r\nContent-Type: application/json\r\n"
                                "Content-Length: " +
                                QByteArray::number(body.size()) + "\r\n\r\n" + body)
                .left(12);
        };
        QCOMPARE(submit("1.2.3.4"), QByteArray("HTTP/1.1 400"));
        QCOMPARE(submit("::ffff:1.2.3.4"), QByteArray("HTTP/1.1 400"));
        QCOMPARE(submit(" 1.2.3.4"), QByteArray("HTTP/1.1 429"));
        QCOMPARE(submit("2001:db8::1"), QByteArray("HTTP/1.1 400"));
        QCOMPARE(submit("2001:DB8:0::0:1"), QByteArray("HTTP/1.1 400"));
        QCOMPARE(submit("2001:db8:0:0:0:0:0:1"), QByteArray("HTTP/1.1 429"));
        const QByteArray refused =
            exchange(board.port(), "GET / HTTP/1.1\r\nHost: b\r\nX-Real-IP: 01.2.3.4\r\n\r\n");
        QVERIFY2(refused.startsWith("HTTP/1.1 400 "), refused.constData());
        QVERIFY(refused.contains("X-Real-IP"));
        // A mapped loopback address is this machine; a mapped other one is not.
        QVERIFY(
            exchange(board.port(), "GET /metrics HTTP/1.1\r\nX-Real-IP: ::ffff:203.0.113.9\r\n\r\n")
                .startsWith("HTTP/1.1 404 "));
        QTRY_VERIFY_WITH_TIMEOUT(board.output().count(QLatin1Char('\n')) >= 8, 3000);
        const QString log = board.output();
        QCOMPARE(log.count(QLatin1String("\n1.2.3.4 - - [")), 3);
        QCOMPARE(log.count(QLatin1String("\n2001:db8::1 - - [")), 3);
        QVERIFY2(!log.contains(QLatin1String("::ffff:")), qPrintable(log));
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("says");
        QTest::newRow("--help") << "--help"
                                << "serve";
        QTest::newRow("--version") << "--version"
                                   << "quillorn-board ";
    }
    void helpAndVersion()
    {
        QFETCH(QString, option);
        QFETCH(QString, says);
        QProcess p;
        p.start(qEnvironmentVariable("QUILLORN_BOARD"), {option});
        QVERIFY(p.waitForFinished(10'000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains(says), qPrintable(out));
        if (option != QLatin1String("--help")) return;
        for (const char* word : {"add", "import", "list", "remove", "export", "--database",
                                 "--max-connections-per-address", "--head-timeout"})
            QVERIFY2(out.contains(QLatin1String(word)), word);
        // Every default put in: none left as its name.
        QVERIFY2(!out.contains(QLatin1String("${")), qPrintable(out));
    }
};

// Gives the tests an application object and event loop, which the sockets and processes use, but
// needs no display.
QTEST_GUILESS_MAIN(TstBoardFront)
#include "tst_board_front.moc"
