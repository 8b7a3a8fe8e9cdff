// SPDX-License-Identifier: MIT
// The real server over HTTP, on a temporary database (SQLite, or PostgreSQL
// when QUILLORN_BOARD_POSTGRES is set), with codes from the game's own
// writer: the game for browsers at /play/ (types, gzip, its policy, nothing
// outside its names) and the top page's link to it; the API's refusals as
// only HTTP shows them (duplicates 409, a judge's refusal 400, not JSON, a
// lone surrogate escaped in JSON); a code through the API and through the
// form as a browser pastes it, shown escaped on the page and in the JSON;
// a player's own entry on the next page at once; scores.json page by page
// by the cursor, and its bad cursors; an old
// database migrated by the real program; bodies too large or chunked
// refused unread (413, 411); 429 after 20 submissions a minute; garbage
// answered 400 while slow clients hold their connections.
#include "code_maker.h"
#include "http_client.h"
#include "raw_http.h"
#include "test_board.h"

#include "board/game_files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <utility>
#include <vector>

using board::testing::exchange;
using board::testing::FormFields;
using board::testing::HttpClient;
using board::testing::HttpResult;
using board::testing::makeCode;
using board::testing::Played;
using board::testing::anyRate;
using board::testing::apiBody;
using board::testing::hardened;
using board::testing::jsonOf;
using board::testing::TestBoard;
using board::testing::textOf;
using board::testing::today;

namespace {

// The first code the submitting tests send: 120 rounds in 400.25 s.
QString firstCode() { return makeCode(today(120, QStringLiteral("400.25")), 1); }

} // namespace

class TstBoardHttp : public QObject {
    Q_OBJECT
    board::testing::TestDatabase m_databases;

  private Q_SLOTS:
    // The game for browsers at /play/, from the folder --web names: the right
    // types, the precompressed copy to a client that takes gzip, the page's
    // own policy, and nothing outside the game's own names.
    void servesTheGame_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("encoding"); // Accept-Encoding, or none
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        const QByteArray html = "text/html; charset=utf-8";
        // The page, marked as the board's, goes plain: its compressed copy lacks the mark.
        const QByteArray page = board::GameFiles::kBoardMark + QByteArray("page");
        QTest::newRow("the page") << QByteArray("/play/") << QByteArray("gzip, deflate, br") << 200
                                  << html << page;
        QTest::newRow("the page by name")
            << QByteArray("/play/quillorn.html") << QByteArray() << 200 << html << page;
        QTest::newRow("wasm, plain") << QByteArray("/play/quillorn.wasm") << QByteArray() << 200
                                     << QByteArray("application/wasm") << QByteArray("wasm");
        QTest::newRow("wasm, gzip refused")
            << QByteArray("/play/quillorn.wasm") << QByteArray("gzip;q=0, br") << 200
            << QByteArray("application/wasm") << QByteArray("wasm");
        QTest::newRow("script, gzip weighed")
            << QByteArray("/play/quillorn.js") << QByteArray("br;q=1.0, gzip;q=0.5") << 200
            << QByteArray("text/javascript; charset=utf-8") << QByteArray("js.gz");
        QTest::newRow("no .gz beside it")
            << QByteArray("/play/quillorn_page.css") << QByteArray("gzip") << 200
            << QByteArray("text/css; charset=utf-8") << QByteArray("css");
        QTest::newRow("a .gz by its name")
            << QByteArray("/play/quillorn.wasm.gz") << QByteArray() << 404 << html << QByteArray();
        QTest::newRow("out of the folder")
            << QByteArray("/play/../board.sqlite") << QByteArray() << 404 << html << QByteArray();
        QTest::newRow("a file beside them")
            << QByteArray("/play/notes.txt") << QByteArray() << 404 << html << QByteArray();
    }
    void servesTheGame()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, encoding);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QTemporaryDir web;
        const auto put = [&](const char* name, const QByteArray& bytes) {
            QFile f(web.filePath(QString::fromLatin1(name)));
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        for (const auto& [name, bytes] :
             std::vector<std::pair<const char*, QByteArray>>{{"quillorn.html", "page"},
                                                             {"quillorn.html.gz", "page.gz"},
                                                             {"quillorn.wasm", "wasm"},
                                                             {"quillorn.wasm.gz", "wasm.gz"},
                                                             {"quillorn.js", "js"},
                                                             {"quillorn.js.gz", "js.gz"},
                                                             {"quillorn_page.css", "css"},
                                                             {"notes.txt", "notes"}})
            QVERIFY(put(name, bytes));
        TestBoard board(m_databases);
        QVERIFY(board.start({QStringLiteral("--web"), web.path()}));
        QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!encoding.isEmpty()) request += "Accept-Encoding: " + encoding + "\r\n";
        const QByteArray answer = exchange(board.port(), request + "\r\n");
        const qsizetype end = answer.indexOf("\r\n\r\n");
        QVERIFY2(end > 0, answer.constData());
        const QByteArray head = answer.left(end + 2);
        QVERIFY2(head.startsWith("HTTP/1.1 " + QByteArray::number(status) + ' '), head.constData());
        QVERIFY2(head.contains("\r\nContent-Type: " + type + "\r\n"), head.constData());
        if (status != 200) return;
        QCOMPARE(answer.mid(end + 4), body);
        QCOMPARE(head.contains("\r\nContent-Encoding: gzip\r\n"), body.endsWith(".gz"));
        QVERIFY2(head.contains("\r\nContent-Security-Policy: default-src 'none'; script-src 'self' "
                               "'wasm-unsafe-eval'; worker-src 'self'; "),
                 head.constData());
        QVERIFY(!head.contains("unsafe-inline"));
        QVERIFY(head.contains("\r\nX-Content-Type-Options: nosniff\r\n"));
    }

    // The top page links to the game where the board serves it, and only there.
    void topPageLinksToTheGame_data()
    {
        QTest::addColumn<bool>("served");
        QTest::newRow("served") << true;
        QTest::newRow("no such folder") << false;
    }
    void topPageLinksToTheGame()
    {
        QFETCH(bool, served);
        QTemporaryDir web;
        if (served) {
            QFile page(web.filePath(QStringLiteral("quillorn.html")));
            QVERIFY(page.open(QIODevice::WriteOnly) && page.write("page") == 4);
        }
        TestBoard board(m_databases);
        const QString dir = served ? web.path() : web.filePath(QStringLiteral("missing"));
        QVERIFY(board.start({QStringLiteral("--web"), dir}));
        HttpClient http("127.0.0.1", board.port());
        const auto top = http.Get("/");
        QVERIFY(top);
        QCOMPARE(QByteArray::fromStdString(top->body).contains("href=\"/play/\""), served);
        QCOMPARE(http.Get("/play/")->status, served ? 200 : 404);
    }

    // What the API answers where it refuses, as only HTTP shows it: the
    // status, the slug and a message in JSON, the board's headers. The
    // judge's reasons one by one are tst_board_rules' (judgesEachReason);
    // one of them stands for all here.
    void refusesOverTheApi_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("slug");
        const QString second = makeCode(today(95), 2);
        const auto api = [](const QString& name, const QString& code) {
            return QByteArray::fromStdString(apiBody(name, code));
        };
        // clang-format off
        QTest::newRow("the same code again")
            << api(QStringLiteral("Ann"), firstCode()) << 409 << "duplicate";
        QTest::newRow("the same game drawn again")
            << api(QStringLiteral("Bo"), makeCode(today(120, QStringLiteral("400.25")), 77)) << 409
            << "duplicate";
        QTest::newRow("a tampered code")
            << api(QStringLiteral("Ann"), board::testing::tampered(second)) << 400
            << "score-mismatch";
        QTest::newRow("not JSON") << QByteArray("name=Ann") << 400 << "bad-request";
        QTest::newRow("a number for a name")
            << QByteArray("{\"name\": 5, \"code\": \"x\"}") << 400 << "bad-request";
        // JSON's own escape, which a form cannot send.
        QTest::newRow("a lone surrogate in the name")
            << "{\"name\": \"a\\ud800b\", \"code\": \"" + second.toUtf8() + "\"}" << 400
            << "name-invalid";
        // clang-format on
    }
    void refusesOverTheApi()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, slug);
        TestBoard board(m_databases);
        QVERIFY(board.start(anyRate()));
        HttpClient http("127.0.0.1", board.port());
        QCOMPARE(http.Post("/api/submit", apiBody(QStringLiteral("Ann"), firstCode()),
                           "application/json")
                     ->status,
                 201);
        const auto r = http.Post("/api/submit", body.toStdString(), "application/json");
        QVERIFY(r);
        QCOMPARE(r->status, status);
        QVERIFY(hardened(r->headers));
        QCOMPARE(r->get_header_value("Content-Type"), "application/json");
        QCOMPARE(jsonOf(r).value(QStringLiteral("error")).toString(), slug);
        QVERIFY(!jsonOf(r).value(QStringLiteral("message")).toString().isEmpty());
    }

    // Through the API and the form as a browser sends it, then on the page
    // and in the JSON: escaped wherever a name is shown, ranked, and every
    // page with the board's headers.
    void submitsAndReads()
    {
        TestBoard board(m_databases);
        QVERIFY(board.start(anyRate()));
        HttpClient http("127.0.0.1", board.port());
        const QString second = makeCode(today(95), 2);

        auto r = http.Post("/api/submit",
                           apiBody(QStringLiteral("<script>alert(1)</script"), firstCode()),
                           "application/json");
        QVERIFY(r);
        QCOMPARE(r->status, 201);
        QVERIFY(hardened(r->headers));
        QCOMPARE(jsonOf(r).value(QStringLiteral("rank")).toInt(), 1);
        QVERIFY(jsonOf(r).value(QStringLiteral("id")).toInteger() > 0);

        // The form, as a browser sends it, with the code wrapped and quoted.
        const QString evil = QStringLiteral("\"><img src=x onerror=x>");
        const QString pasted = "> " + second.left(45) + "\r\n> " + second.mid(45);
        FormFields form{{"code", pasted.toStdString()}, {"name", evil.toStdString()}};
        r = http.Post("/submit", form);
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        QVERIFY(textOf(r).contains(QStringLiteral("Rank 2")));
        QVERIFY(textOf(r).contains(evil.toHtmlEscaped()));
        QVERIFY(!textOf(r).contains(QStringLiteral("<img")));
        r = http.Post(
            "/submit",
            FormFields{{"code", board::testing::tampered(second).toStdString()}, {"name", "Bo"}});
        QVERIFY(r);
        QCOMPARE(r->status, 400);
        QVERIFY(textOf(r).contains(QStringLiteral("data-reason=\"score-mismatch\"")));
        // Bytes that are not UTF-8, as a client that is no browser may send them.
        r = http.Post("/submit",
                      "code=" + QUrl::toPercentEncoding(second).toStdString() + "&name=Zo%EB",
                      "application/x-www-form-urlencoded");
        QVERIFY(r);
        QCOMPARE(r->status, 400);
        QVERIFY(textOf(r).contains(QStringLiteral("data-reason=\"name-invalid\"")));
        r = http.Post("/submit",
                      FormFields{{"code", makeCode(today(95), 78).toStdString()}, {"name", "Bo"}});
        QVERIFY(r);
        QCOMPARE(r->status, 409);
        QVERIFY(textOf(r).contains(QStringLiteral("data-reason=\"duplicate\"")));

        r = http.Get("/");
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        QVERIFY(hardened(r->headers));
        const QString page = textOf(r);
        QVERIFY(page.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script")));
        QVERIFY(page.contains(evil.toHtmlEscaped()));
        QVERIFY(!page.contains(QStringLiteral("<script")));
        QVERIFY(!page.contains(QStringLiteral("<img")));
        QVERIFY(page.indexOf(QStringLiteral("<td>120</td><td>400.25</td><td>3.335</td>")) <
                page.indexOf(QStringLiteral("<td>95</td><td>300.5</td>")));

        r = http.Get("/scores.json?offset=1&limit=1");
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        const QJsonObject scores = jsonOf(r);
        QCOMPARE(scores.value(QStringLiteral("total")).toInt(), 2);
        const QJsonArray entries = scores.value(QStringLiteral("entries")).toArray();
        QCOMPARE(entries.size(), 1);
        const QJsonObject e = entries[0].toObject();
        QCOMPARE(e.value(QStringLiteral("rank")).toInt(), 2);
        QCOMPARE(e.value(QStringLiteral("name")).toString(), evil);
        QCOMPARE(e.value(QStringLiteral("score")).toInt(), 95);
        QCOMPARE(e.value(QStringLiteral("time")).toDouble(), 300.5);
        QCOMPARE(e.value(QStringLiteral("keyboard")).toInt(), 75);
        QCOMPARE(e.value(QStringLiteral("played")).toString(),
                 QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(QDateTime::fromString(e.value(QStringLiteral("received")).toString(), Qt::ISODate)
                    .isValid());
        r = http.Get("/scores.json?limit=5000");
        QCOMPARE(jsonOf(r).value(QStringLiteral("limit")).toInt(), 100);
        r = http.Get("/scores.json?offset=-1");
        QCOMPARE(r->status, 400);

        for (const char* path : {"/healthz", "/style.css", "/submit", "/no/such/page"}) {
            r = http.Get(path);
            QVERIFY2(r && hardened(r->headers), path);
            QCOMPARE(r->status, QByteArrayView(path) == "/no/such/page" ? 404 : 200);
        }
        QCOMPARE(http.Get("/style.css")->get_header_value("Content-Type"),
                 "text/css; charset=utf-8");
    }

    // A submission answered as taken is on the same server's next page,
    // however soon it comes: the page is not served from before the write.
    void seesItsOwnEntryAtOnce_data()
    {
        QTest::addColumn<bool>("form");
        QTest::newRow("api") << false;
        QTest::newRow("form") << true;
    }
    void seesItsOwnEntryAtOnce()
    {
        QFETCH(bool, form);
        TestBoard board(m_databases);
        QVERIFY(board.start(anyRate()));
        HttpClient http("127.0.0.1", board.port());
        for (int i = 0; i < 20; ++i) {
            // Each a better score than the last: the top of the page.
            const QString code = makeCode(today(100 + i), 500 + std::uint32_t(i));
            const QString name = QStringLiteral("Fresh %1").arg(i);
            auto r = form ? http.Post("/submit", FormFields{{"code", code.toStdString()},
                                                            {"name", name.toStdString()}})
                          : http.Post("/api/submit", apiBody(name, code), "application/json");
            QVERIFY(r);
            QCOMPARE(r->status, form ? 200 : 201);
            r = http.Get("/");
            QVERIFY(r);
            QVERIFY2(textOf(r).contains(name), qPrintable(name));
        }
    }

    // Page after page by the cursor each page gives, to the end.
    void pagesScoresByCursor()
    {
        TestBoard board(m_databases);
        QVERIFY(board.start(anyRate()));
        HttpClient http("127.0.0.1", board.port());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(
                http.Post("/api/submit",
                          apiBody(QStringLiteral("c%1").arg(i), makeCode(today(100 + i), 30 + i)),
                          "application/json")
                    ->status,
                201);
        QStringList names;
        QString path = QStringLiteral("/scores.json?limit=2");
        for (int pages = 0; !path.isEmpty() && pages < 5; ++pages) {
            const QJsonObject page = jsonOf(http.Get(path.toStdString()));
            QCOMPARE(page.value(QStringLiteral("total")).toInt(), 5);
            for (const QJsonValue& e : page.value(QStringLiteral("entries")).toArray()) {
                QCOMPARE(e.toObject().value(QStringLiteral("rank")).toInt(), names.size() + 1);
                names << e.toObject().value(QStringLiteral("name")).toString();
            }
            const QString next = page.value(QStringLiteral("next")).toString();
            path =
                next.isEmpty() ? QString() : QStringLiteral("/scores.json?limit=2&after=") + next;
        }
        QCOMPARE(names, (QStringList{"c4", "c3", "c2", "c1", "c0"}));
        for (const char* bad :
             {"/scores.json?after=x", "/scores.json?after=95-1", "/scores.json?after=95-1-2-3",
              "/scores.json?after=95-1-2&offset=3", "/scores.json?after=-1-2-3"}) {
            const auto r = http.Get(bad);
            QVERIFY2(r && r->status == 400, bad);
            QCOMPARE(jsonOf(r).value(QStringLiteral("error")).toString(),
                     QStringLiteral("bad-request"));
        }
    }

    // The real program opening a database of version 1 that holds a game in
    // several paddings: one line on standard error for each copy it removes.
    void migratesAnOldDatabaseOnOpen()
    {
        const QString database = m_databases.fresh();
        QVERIFY(board::testing::TestDatabase::createVersion1(database));
        const QStringList codes = {makeCode(today(), 1), makeCode(today(), 2),
                                   makeCode(today(130, QStringLiteral("401")), 3),
                                   makeCode(today(), 4)};
        const QStringList names = {QStringLiteral("Ann"), QStringLiteral("Ann again"),
                                   QStringLiteral("Bo"), QStringLiteral("Cy")};
        for (qsizetype i = 0; i < codes.size(); ++i)
            QVERIFY(board::testing::TestDatabase::insertVersion1(database, codes[i], names[i]));
        const auto list = [&](QString& err) {
            QProcess keeper;
            keeper.start(qEnvironmentVariable("QUILLORN_BOARD"),
                         {QStringLiteral("list"), QStringLiteral("--database"), database});
            if (!keeper.waitForFinished(20'000)) return QString();
            err = QString::fromUtf8(keeper.readAllStandardError());
            return keeper.exitCode() == 0 ? QString::fromUtf8(keeper.readAllStandardOutput())
                                          : QString();
        };
        QString err;
        const QString out = list(err);
        QCOMPARE(err, "quillorn-board: schema 3: removed #2 (Ann again, " + codes[1] +
                          "): the same game as #1\n"
                          "quillorn-board: schema 3: removed #4 (Cy, " +
                          codes[3] +
                          "): the same game as #1\n"
                          "quillorn-board: schema 3: 2 copies removed; the first entry of each "
                          "game is kept\n");
        QCOMPARE(out.count(QLatin1Char('\n')), 3); // the heading, Bo and Ann
        QVERIFY(out.section(QLatin1Char('\n'), 1, 1).endsWith(QStringLiteral("  Bo")));
        QVERIFY(out.section(QLatin1Char('\n'), 2, 2).endsWith(QStringLiteral("  Ann")));
        QVERIFY(!list(err).isEmpty());
        QCOMPARE(err, QString()); // the next start has nothing to say

        TestBoard board(m_databases);
        QVERIFY(board.startOn(database, anyRate()));
        HttpClient http("127.0.0.1", board.port());
        const auto r = http.Post("/api/submit", apiBody(QStringLiteral("Di"), makeCode(today(), 5)),
                                 "application/json");
        QVERIFY(r);
        QCOMPARE(r->status, 409);
    }

    // The answer comes while the client is still holding back almost all of
    // the body it announced.
    void refusesLargeBodiesUnread_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("announced as 100 MB")
            << QByteArray(
                   "POST /api/submit HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n"
                   "Content-Length: 100000000\r\n\r\n{\"name\": \"")
            << 413;
        QTest::newRow("one byte over 8 KiB, to the form")
            << QByteArray("POST /submit HTTP/1.1\r\nHost: t\r\nContent-Length: 8193\r\n\r\ncode=")
            << 413;
        // Chunks hide the size until the end: refused before the first one.
        QTest::newRow("chunked")
            << QByteArray(
                   "POST /api/submit HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n"
                   "2400\r\naaaa")
            << 411;
    }
    void refusesLargeBodiesUnread()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        TestBoard board(m_databases);
        QVERIFY(board.start());
        const QByteArray answer = exchange(board.port(), request);
        QVERIFY2(answer.startsWith("HTTP/1.1 " + QByteArray::number(status) + ' '),
                 answer.left(200).constData());
        QVERIFY(hardened(answer));
    }

    void limitsSubmissionsFromOneAddress()
    {
        TestBoard board(m_databases);
        QVERIFY(board.start()); // the default: 20 a minute
        HttpClient http("127.0.0.1", board.port());
        for (int i = 0; i < 20; ++i) {
            const auto r =
                http.Post("/api/submit", apiBody(QStringLiteral("Ann"), QStringLiteral("no")),
                          "application/json");
            QVERIFY(r);
            QCOMPARE(r->status, 400);
        }
        auto r = http.Post("/api/submit", apiBody(QStringLiteral("Ann"), makeCode(today(), 9)),
                           "application/json");
        QCOMPARE(r->status, 429);
        QCOMPARE(jsonOf(r).value(QStringLiteral("error")).toString(),
                 QStringLiteral("rate-limited"));
        r = http.Post("/submit", FormFields{{"code", "x"}, {"name", "Ann"}});
        QCOMPARE(r->status, 429);
        QVERIFY(textOf(r).contains(QStringLiteral("data-reason=\"rate-limited\"")));
        QCOMPARE(http.Get("/")->status, 200); // reading is never limited
    }

    void hostileClientsStallNoOne()
    {
        TestBoard board(m_databases);
        QVERIFY(board.start());
        // Clients that stop in the middle of their request line or headers.
        std::vector<std::unique_ptr<QTcpSocket>> slow;
        for (int i = 0; i < 16; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QStringLiteral("127.0.0.1"), quint16(board.port()));
            QVERIFY(s->waitForConnected(5000));
            s->write(i % 2 ? "GET / HTTP/1.1\r\nHost: lo"
                           : "POST /api/submit HTTP/1.1\r\nContent-Length: 40\r\n\r\n{");
            QVERIFY(s->waitForBytesWritten(5000));
            slow.push_back(std::move(s));
        }
        // Garbage gets an answer of its own, with the same headers.
        for (const QByteArray& garbage :
             {QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15),
              QByteArray("GET\r\n\r\n"), QByteArray("GET / HTTP/1.1 and more\r\n\r\n")}) {
            const QByteArray answer = exchange(board.port(), garbage);
            QVERIFY2(answer.startsWith("HTTP/1.1 400 "), answer.left(100).toHex().constData());
            QVERIFY(hardened(answer));
        }
        // Meanwhile an ordinary visitor is served while the slow ones still
        // hold their connections (the server drops them after its head timeout).
        HttpClient http("127.0.0.1", board.port());
        http.setTimeout(4);
        const auto r = http.Get("/");
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        QVERIFY(slow.front()->state() == QAbstractSocket::ConnectedState);
    }
};

QTEST_GUILESS_MAIN(TstBoardHttp)
#include "tst_board_http.moc"
