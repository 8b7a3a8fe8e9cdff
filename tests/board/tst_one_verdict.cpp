// SPDX-License-Identifier: MIT
// One code, one verdict: the keeper's argument and its standard input, the
// board's add and import, the form and the API, each run as a keeper or a
// player runs them, judge the same text alike, and a refusal names the
// character as a person reads it.
#include "code_maker.h"
#include "http_client.h"
#include "running_board.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

using board::testing::FormFields;
using board::testing::HttpClient;
using board::testing::makeCode;
using board::testing::Played;
using board::testing::RunningBoard;

namespace {

// Malformed means the text could not be read as a code at all; Failed means it was refused for
// some other reason, such as a score that does not match.
enum class Verdict { Ok, Malformed, Failed };

// The status of -1 stands for a program that did not exit normally. It equals neither the 0 of an
// acceptance nor the 1 of a refusal, so a crash cannot pass for either verdict.
struct Ran {
    int status = -1;
    QString out;
    QString err;
};

// Runs a program to its end with the given bytes as its whole standard input, keeping its two
// output streams apart, because the board's acceptances are looked for on one and its refusals on
// the other.
Ran run(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    p.write(input);
    // Ends the child's input. Without this a program that reads a mail up to the end of its
    // standard input would go on waiting for more.
    p.closeWriteChannel();
    p.waitForFinished(20'000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// What the board's answer says, in the words each path uses.
Verdict boardVerdict(bool accepted, const QString& message)
{
    if (accepted) return Verdict::Ok;
    // Every refusal without this phrase counts as Failed, a duplicate too, so the callers also
    // compare the slug to be sure of the cause.
    return message.contains(QStringLiteral("This is not a validation code")) ? Verdict::Malformed
                                                                             : Verdict::Failed;
}

// Lowers only what follows the last x, the hexadecimal part, and leaves the prefix as written.
// Without an x the search gives -1, hex becomes 0 and the whole text is lowered.
QString lowered(QString code)
{
    const qsizetype hex = code.lastIndexOf(QLatin1Char('x')) + 1;
    return code.left(hex) + code.mid(hex).toLower();
}

// Puts `what` in place of one character of the hexadecimal part. Places count from 1, as in the
// refusals: with the x at index 9, hex is 10 and place 6 is index 15.
QString withAt(const QString& code, int place, const QString& what)
{
    const qsizetype hex = code.lastIndexOf(QLatin1Char('x')) + 1;
    return QString(code).replace(hex + place - 1, 1, what);
}

} // namespace

// Lets the test table hold a Verdict in a column and QFETCH read it back.
Q_DECLARE_METATYPE(Verdict)

class TstOneVerdict : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_databases = 0;

    // Gives a new path on each call, board1.sqlite first, and creates no file. Each path under
    // test needs its own database, since a code already stored by another would be refused as a
    // duplicate.
    QString freshDatabase()
    {
        return m_dir.filePath(QStringLiteral("board%1.sqlite").arg(++m_databases));
    }

  private Q_SLOTS:
    void everyPathJudgesAlike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("reason"); // a part of it, where the text is typed alone
        // Whether a mail's text holds the same code: a stray character ends a
        // code there, and what is found is something else, refused all the same.
        QTest::addColumn<bool>("foundWhole");
        Played p;
        p.date = QDate::currentDate();
        std::uint32_t seed = 500;
        // The seed rises before each use, so `low` is made from 501 and the first row from 502.
        const auto code = [&] { return makeCode(p, ++seed); };
        const QString low = lowered(code());
        // clang-format off
        QTest::newRow("as written") << code() << Verdict::Ok << QString() << QString() << true;
        QTest::newRow("lower case") << lowered(code()) << Verdict::Ok << QString() << QString() << true;
        // The code is made once inside the lambda, so both halves belong to the same code: 30
        // characters as written, the rest lowered.
        QTest::newRow("mixed case") << [&] { QString c = code(); return c.left(30) + lowered(c).mid(30); }()
                                    << Verdict::Ok << QString() << QString() << true;
        QTest::newRow("lower case, quoted and wrapped")
            << "> " + low.left(45) + "\r\n> " + low.mid(45) << Verdict::Ok << QString() << QString() << true;
        // An equals sign at the end of a line is how quoted-printable mail marks a break that is
        // not part of the text.
        QTest::newRow("lower case, a soft break") << [&] { const QString c = lowered(code()); return c.left(50) + "=\n" + c.mid(50); }()
                                                  << Verdict::Ok << QString() << QString() << true;
        QTest::newRow("blanks inside") << [&] { const QString c = code(); return c.left(40) + "  " + c.mid(40); }()
                                       << Verdict::Ok << QString() << QString() << true;
        // Still readable as a code, so the expected verdict is Failed and not Malformed.
        QTest::newRow("tampered, lower case") << lowered(board::testing::tampered(code()))
                                              << Verdict::Failed << "score-mismatch" << "differs" << true;
        QTest::newRow("a letter g") << withAt(code(), 6, QStringLiteral("g")) << Verdict::Malformed << "bad-hex-digit"
                                    << "the letter g at place 6 of the hexadecimal part" << false;
        QTest::newRow("a comma") << withAt(code(), 10, QStringLiteral(",")) << Verdict::Malformed << "bad-hex-digit"
                                 << "the comma at place 10 of" << false;
        // This letter takes two bytes in UTF-8, so the row also shows that the refusal names a
        // whole character and not a single byte.
        QTest::newRow("an accented letter") << withAt(code(), 3, QStringLiteral("\u00e9")) << Verdict::Malformed
                                            << "bad-hex-digit" << "the character U+00E9 at place 3 of" << false;
        // clang-format on
    }
    void everyPathJudgesAlike()
    {
        QFETCH(QString, text);
        QFETCH(Verdict, verdict);
        QFETCH(QString, slug);
        QFETCH(QString, reason);
        QFETCH(bool, foundWhole);
        const QString board = qEnvironmentVariable("QUILLORN_BOARD");
        const QString keeper = qEnvironmentVariable("QUILLORN_KEEPER");
        const bool ok = verdict == Verdict::Ok;

        // The keeper, the code as its argument: the whole answer.
        Ran r = run(keeper, {QStringLiteral("--"), text});
        QCOMPARE(r.status, ok ? 0 : 1);
        if (!ok) {
            // For the letter g this gives "check: malformed: bad-hex-digit: ", which the output
            // must begin with; the reason may follow anywhere after it.
            const QString check =
                (verdict == Verdict::Malformed ? QStringLiteral("check: malformed: ")
                                               : QStringLiteral("check: failed: ")) +
                slug + QStringLiteral(": ");
            QVERIFY2(r.out.startsWith(check) && r.out.contains(reason), qPrintable(r.out));
        }
        // The keeper, a mail on its standard input.
        r = run(keeper, {}, ("Ann\n" + text + "\n").toUtf8());
        // Checked for every row, while the slug is compared only where the mail reader finds the
        // whole code.
        QCOMPARE(r.status, ok ? 0 : 1);
        if (foundWhole)
            QVERIFY2(r.out.contains(ok ? QStringLiteral("check: ok") : slug), qPrintable(r.out));

        // The board's add.
        r = run(board,
                {QStringLiteral("add"), QStringLiteral("--database"), freshDatabase(),
                 QStringLiteral("--name"), QStringLiteral("Ann"), QStringLiteral("--"), text});
        QCOMPARE(r.status, ok ? 0 : 1);
        // An acceptance is read from standard output and a refusal's wording from standard error.
        QCOMPARE(boardVerdict(r.out.startsWith(QStringLiteral("added #")), r.err), verdict);
        if (!ok) QVERIFY2(r.err.contains(slug + ": ") && r.err.contains(reason), qPrintable(r.err));

        // The board's import of the same mail.
        QTemporaryFile mail;
        QVERIFY(mail.open());
        mail.write(("Ann\n" + text + "\n").toUtf8());
        // Closing writes the buffered text out before the import opens the file by name; the file
        // itself stays until `mail` goes out of scope.
        mail.close();
        r = run(board, {QStringLiteral("import"), QStringLiteral("--database"), freshDatabase(),
                        mail.fileName()});
        QCOMPARE(r.status, ok ? 0 : 1);
        if (foundWhole) {
            // Compared with `ok`, so this works both ways: an accepted code must be reported as
            // added, and a refused one must not be.
            QVERIFY2(r.out.contains(QStringLiteral("Ann: added #")) == ok, qPrintable(r.out));
            if (!ok)
                QVERIFY2(r.out.contains(QStringLiteral("refused: ") + slug), qPrintable(r.out));
        }

        // The form and the API, each on a board of its own, so that neither
        // meets the other's entry.
        RunningBoard formBoard;
        QVERIFY(formBoard.start(freshDatabase()));
        HttpClient form("127.0.0.1", formBoard.port());
        const auto page =
            form.Post("/submit", FormFields{{"code", text.toStdString()}, {"name", "Ann"}});
        // Stops the test here when no answer came, before the body is read through `page`.
        QVERIFY(page);
        const QString html = QString::fromStdString(page->body);
        QCOMPARE(page->status, ok ? 200 : 400);
        // The board was empty, so an accepted entry must stand at rank 1. If an expected
        // acceptance lacks it, the verdict comes out as a refusal and the comparison fails.
        QCOMPARE(boardVerdict(ok && html.contains(QStringLiteral("Rank 1")), html), verdict);
        if (!ok) {
            QVERIFY2(html.contains("data-reason=\"" + slug + "\""), qPrintable(html));
            // The reason is escaped as the page would show it, so a row whose reason holds a quote
            // or an ampersand can still match.
            QVERIFY2(html.contains(reason.toHtmlEscaped()), qPrintable(html));
        }

        RunningBoard apiBoard;
        QVERIFY(apiBoard.start(freshDatabase()));
        HttpClient api("127.0.0.1", apiBoard.port());
        const auto answer =
            api.Post("/api/submit",
                     QJsonDocument(QJsonObject{{QStringLiteral("name"), QStringLiteral("Ann")},
                                               {QStringLiteral("code"), text}})
                         .toJson(QJsonDocument::Compact)
                         .toStdString(),
                     "application/json");
        QVERIFY(answer);
        // A body that is not JSON gives an empty object, so the message and the slug are empty and
        // a refusal row fails on the slug.
        const QJsonObject json =
            QJsonDocument::fromJson(QByteArray::fromStdString(answer->body)).object();
        const QString message = json.value(QStringLiteral("message")).toString();
        // The API answers 201 for a new entry where the form answers 200 with a page.
        QCOMPARE(answer->status, ok ? 201 : 400);
        QCOMPARE(boardVerdict(answer->status == 201, message), verdict);
        if (!ok) {
            QCOMPARE(json.value(QStringLiteral("error")).toString(), slug);
            QVERIFY2(message.contains(reason), qPrintable(message));
        }
    }

    // What is stored is the code as the game wrote it, whichever way it came.
    void storesTheCodeAsWritten()
    {
        Played p;
        p.date = QDate::currentDate();
        const QString code = makeCode(p, 901);
        const QString database = freshDatabase();
        const QString board = qEnvironmentVariable("QUILLORN_BOARD");
        // Sent in lower case, so the export below can match only if the board restored the
        // original letters.
        Ran r = run(board, {QStringLiteral("add"), QStringLiteral("--database"), database,
                            QStringLiteral("--name"), QStringLiteral("Ann"), lowered(code)});
        QCOMPARE(r.status, 0);
        r = run(board, {QStringLiteral("export"), QStringLiteral("--csv"),
                        QStringLiteral("--database"), database});
        // The comma before and the line end after make the code a whole last field, and the
        // comparison respects case.
        QVERIFY2(r.out.contains(QStringLiteral(",") + code + QStringLiteral("\r\n")),
                 qPrintable(r.out));
        // The same game again in upper case is the same game.
        r = run(board, {QStringLiteral("add"), QStringLiteral("--database"), database,
                        QStringLiteral("--name"), QStringLiteral("Bo"), code});
        // The name differs this time, so the refusal must come from the code alone.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("duplicate")), qPrintable(r.err));
    }
};

// Needs no display: the test runs on a core application, enough for child processes and HTTP.
QTEST_GUILESS_MAIN(TstOneVerdict)
#include "tst_one_verdict.moc"
