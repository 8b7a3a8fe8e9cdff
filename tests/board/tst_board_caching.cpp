// SPDX-License-Identifier: MIT
// What a browser's cache gets from the board: the game's files under names
// that carry their hash kept for a year, everything else asked for again and
// answered 304 while unchanged; Brotli or gzip as the client takes them; the
// submission form filled in from a link.
#include "code_maker.h"
#include "http_client.h"
#include "raw_http.h"
#include "running_board.h"
#include "test_database.h"

#include "board/game_files.h"
#include "board/http_cache.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <utility>
#include <vector>

using board::testing::exchange;
using board::testing::RunningBoard;

namespace {

struct Answer {
    QByteArray head; // status line and fields, each line ending in CRLF
    QByteArray body;
    QByteArray field(const QByteArray& name) const
    {
        const qsizetype at = head.indexOf("\r\n" + name + ": ");
        if (at < 0) return {};
        const qsizetype from = at + name.size() + 4;
        return head.mid(from, head.indexOf("\r\n", from) - from);
    }
    int status() const { return head.mid(9, 3).toInt(); }
};

Answer ask(int port, const QByteArray& path, const QByteArray& fields = {},
           const QByteArray& method = "GET")
{
    const QByteArray raw =
        exchange(port, method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "\r\n");
    const qsizetype end = raw.indexOf("\r\n\r\n");
    if (end < 0) return {raw, {}};
    return {raw.left(end + 2), raw.mid(end + 4)};
}

// The folder make web leaves, in miniature: the page, its loader and worker
// under their own names, the rest under hashed ones with compressed copies.
bool writeSite(const QTemporaryDir& dir)
{
    const std::vector<std::pair<const char*, QByteArray>> files{
        {"quillorn.html", "<html><head><title>Q</title></head><body></body></html>"},
        {"quillorn_page.js", "loader"},
        {"quillorn_sw.js", "worker"},
        {"quillorn.webmanifest", "{}"},
        {"quillorn.0123abcd45.wasm", "wasm"},
        {"quillorn.0123abcd45.wasm.gz", "wasm.gz"},
        {"quillorn.0123abcd45.wasm.br", "wasm.br"},
        {"quillorn.89ef0123ab.js", "js"},
        {"quillorn.89ef0123ab.js.gz", "js.gz"},
        {"quillorn_page.aa00bb11cc.css", "css"},
    };
    for (const auto& [name, bytes] : files) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
    }
    return true;
}

} // namespace

class TstBoardCaching : public QObject {
    Q_OBJECT
    board::testing::TestDatabase m_databases;

  private Q_SLOTS:
    void acceptEncodingTakesBrotli_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("br");
        QTest::newRow("a browser's list") << QByteArray("gzip, deflate, br, zstd") << true;
        QTest::newRow("weighed") << QByteArray("br;q=1.0, gzip;q=0.8") << true;
        QTest::newRow("refused") << QByteArray("gzip, br;q=0") << false;
        QTest::newRow("gzip only") << QByteArray("gzip, deflate") << false;
        QTest::newRow("any") << QByteArray("*") << true;
        QTest::newRow("a longer name") << QByteArray("brotli") << false;
    }
    void acceptEncodingTakesBrotli()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, br);
        QCOMPARE(board::acceptsCoding(value.toStdString(), "br"), br);
    }

    void ifNoneMatchNamesATag_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("names");
        QTest::newRow("the tag") << QByteArray("\"abc\"") << true;
        QTest::newRow("weak, compared weakly") << QByteArray("W/\"abc\"") << true;
        QTest::newRow("in a list") << QByteArray("\"x\", \"abc\"") << true;
        QTest::newRow("any") << QByteArray("*") << true;
        QTest::newRow("another") << QByteArray("\"abd\"") << false;
        QTest::newRow("a longer one") << QByteArray("\"abc.gz\"") << false;
        QTest::newRow("unquoted") << QByteArray("abc") << false;
        QTest::newRow("unclosed") << QByteArray("\"abc") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }
    void ifNoneMatchNamesATag()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, names);
        QCOMPARE(board::noneMatchNames(value.toStdString(), "\"abc\""), names);
    }

    void namesCarryTheirHash_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("hashed");
        QTest::newRow("wasm") << QByteArray("quillorn.0123abcd45.wasm") << true;
        QTest::newRow("eight digits") << QByteArray("quillorn_clock.0123abcd.js") << true;
        QTest::newRow("the page") << QByteArray("quillorn.html") << false;
        QTest::newRow("the loader") << QByteArray("quillorn_page.js") << false;
        QTest::newRow("too short") << QByteArray("quillorn.0123abc.js") << false;
        QTest::newRow("capitals") << QByteArray("quillorn.0123ABCD.js") << false;
        QTest::newRow("last part") << QByteArray("quillorn.0123abcd") << false;
    }
    void namesCarryTheirHash()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, hashed);
        QCOMPARE(board::GameFiles::hashedName(name.toStdString()), hashed);
    }

    // Each file the board serves, the game's and the board's own pages: a
    // tag, the cache's lifetime its name allows, and a 304 without a body to
    // a client that holds the tag, for GET and HEAD.
    void answersAClientThatHoldsIt_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("coding"); // Content-Encoding, or none
        QTest::addColumn<bool>("immutable");
        const QByteArray browser = "gzip, deflate, br";
        QTest::newRow("the page") << QByteArray("/play/") << browser << QByteArray() << false;
        QTest::newRow("the loader")
            << QByteArray("/play/quillorn_page.js") << browser << QByteArray() << false;
        QTest::newRow("the service worker")
            << QByteArray("/play/quillorn_sw.js") << browser << QByteArray() << false;
        QTest::newRow("the manifest")
            << QByteArray("/play/quillorn.webmanifest") << browser << QByteArray() << false;
        QTest::newRow("wasm, br") << QByteArray("/play/quillorn.0123abcd45.wasm") << browser
                                  << QByteArray("br") << true;
        QTest::newRow("wasm, gzip") << QByteArray("/play/quillorn.0123abcd45.wasm")
                                    << QByteArray("gzip") << QByteArray("gzip") << true;
        QTest::newRow("wasm, plain")
            << QByteArray("/play/quillorn.0123abcd45.wasm") << QByteArray() << QByteArray() << true;
        QTest::newRow("script without a .br")
            << QByteArray("/play/quillorn.89ef0123ab.js") << browser << QByteArray("gzip") << true;
        QTest::newRow("styles") << QByteArray("/play/quillorn_page.aa00bb11cc.css") << browser
                                << QByteArray() << true;
        QTest::newRow("top 50") << QByteArray("/") << browser << QByteArray() << false;
        QTest::newRow("board styles")
            << QByteArray("/style.css") << browser << QByteArray() << false;
        QTest::newRow("the form") << QByteArray("/submit") << browser << QByteArray() << false;
    }
    void answersAClientThatHoldsIt()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, coding);
        QFETCH(bool, immutable);
        QTemporaryDir web;
        QVERIFY(writeSite(web));
        RunningBoard board;
        QVERIFY2(board.start(m_databases.fresh(), {QStringLiteral("--web"), web.path()}),
                 qPrintable(board.output()));
        const QByteArray accept = encoding.isEmpty() ? "" : "Accept-Encoding: " + encoding + "\r\n";

        const Answer first = ask(board.port(), path, accept);
        QCOMPARE(first.status(), 200);
        QCOMPARE(first.field("Content-Encoding"), coding);
        if (!coding.isEmpty())
            QVERIFY(first.body.endsWith(coding == "gzip" ? QByteArray(".gz") : "." + coding));
        QCOMPARE(first.field("Cache-Control"), immutable ? QByteArray("public, max-age=31536000, "
                                                                      "immutable")
                                                         : QByteArray("no-cache"));
        const QByteArray tag = first.field("ETag");
        QVERIFY2(tag.size() > 2 && tag.startsWith('"') && tag.endsWith('"'), first.head);

        for (const QByteArray& method : {QByteArray("GET"), QByteArray("HEAD")}) {
            const Answer again =
                ask(board.port(), path, accept + "If-None-Match: " + tag + "\r\n", method);
            QVERIFY2(again.status() == 304, again.head);
            QCOMPARE(again.field("ETag"), tag);
            QVERIFY(again.body.isEmpty());
            QVERIFY(again.field("Content-Length").isEmpty());
            QCOMPARE(again.field("Cache-Control"), first.field("Cache-Control"));
        }
        QCOMPARE(ask(board.port(), path, accept + "If-None-Match: W/" + tag + "\r\n").status(),
                 304);
        const Answer other = ask(board.port(), path, accept + "If-None-Match: \"stale\"\r\n");
        QCOMPARE(other.status(), 200);
        QCOMPARE(other.body, first.body);
        // Another coding is another body, with a tag of its own.
        if (!coding.isEmpty()) QVERIFY(ask(board.port(), path).field("ETag") != tag);
    }

    // The top page's tag follows its content: a new entry gives a new page,
    // which the old tag no longer stands for.
    void aChangedPageIsSentAgain()
    {
        RunningBoard board;
        QVERIFY2(board.start(m_databases.fresh(),
                             {QStringLiteral("--max-per-minute"), QStringLiteral("0")}),
                 qPrintable(board.output()));
        const QByteArray before = ask(board.port(), "/").field("ETag");
        QVERIFY(!before.isEmpty());
        board::testing::Played p;
        p.score = 95;
        p.time = QStringLiteral("300.5");
        p.date = QDate::currentDate();
        board::testing::HttpClient http("127.0.0.1", board.port());
        const auto sent = http.Post(
            "/submit", board::testing::FormFields{
                           {"code", board::testing::makeCode(p).toStdString()}, {"name", "Ann"}});
        QVERIFY(sent);
        QCOMPARE(sent->status, 200);
        // The page is rebuilt within its refresh period (250 ms).
        QElapsedTimer t;
        t.start();
        Answer now;
        do {
            now = ask(board.port(), "/", "If-None-Match: " + before + "\r\n");
        } while (now.status() == 304 && t.elapsed() < 3000 && (QThread::msleep(20), true));
        QCOMPARE(now.status(), 200);
        QVERIFY(now.body.contains("Ann"));
        QVERIFY(now.field("ETag") != before);
        QCOMPARE(ask(board.port(), "/", "If-None-Match: " + now.field("ETag") + "\r\n").status(),
                 304);
    }

    // The game's link brings the code: the form shows it filled in, as text.
    void theFormTakesTheCodeFromALink_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("a code") << QByteArray("?code=90%20ab12")
                                << QByteArray(">90 ab12</textarea>");
        QTest::newRow("markup stays text")
            << QByteArray("?code=%3C%2Ftextarea%3E%3Cscript%3E")
            << QByteArray(">&lt;/textarea&gt;&lt;script&gt;</textarea>");
        QTest::newRow("none") << QByteArray() << QByteArray("></textarea>");
    }
    void theFormTakesTheCodeFromALink()
    {
        QFETCH(QByteArray, query);
        QFETCH(QByteArray, shown);
        RunningBoard board;
        QVERIFY2(board.start(m_databases.fresh()), qPrintable(board.output()));
        const Answer form = ask(board.port(), "/submit" + query);
        QCOMPARE(form.status(), 200);
        QVERIFY2(form.body.contains(shown), form.body.constData());
        QVERIFY(!form.body.contains("<script>"));
    }
};

QTEST_GUILESS_MAIN(TstBoardCaching)
#include "tst_board_caching.moc"
