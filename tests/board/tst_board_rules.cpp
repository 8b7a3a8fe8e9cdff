// SPDX-License-Identifier: MIT
// The board's rules as data tables, without a server or a database: each
// reason the judge refuses a code or a name for (the code's checks, the
// floor of seconds per round, the date against the board's tomorrow, the
// name's length, control and direction characters, invisible and
// default-ignorable code points, marks, lone surrogates) and what an
// accepted entry holds; Accept-Encoding read for gzip; the rate limit per
// address on a driven clock, and the quietest address forgotten when the
// table is full; codes found in mails as the keeper's import reads them;
// names shown as text on every page; a PostgreSQL address as libpq reads
// it; a client address written one way.
#include "board/client_address.h"
#include "board/game_files.h"
#include "board/mail_import.h"
#include "board/pages.h"
#include "board/postgres_address.h"
#include "board/rate_limiter.h"
#include "board/submission.h"
#include "code_maker.h"
#include "scoring/version.h"

#include <QSqlDatabase>
#include <QTest>

using board::testing::makeCode;
using board::testing::Played;

namespace {

// A fixed day stands in for the clock, so the rows about tomorrow and the day after give the same
// answer whenever the tests run. board::judge takes the day as an argument.
const QDate kToday(2026, 12, 22);

// Sets only score, time and date. The keyboard and version keep the defaults of Played, and a test
// that needs others sets them on the result. The time is text, so a row can fix its exact
// decimals, such as 24.999.
Played played(int score, const QString& time, QDate date = kToday)
{
    Played p;
    p.score = score;
    p.time = time;
    p.date = date;
    return p;
}

} // namespace

class TstBoardRules : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void acceptEncodingTakesGzip_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("gzip");
        QTest::newRow("gzip") << QByteArray("gzip") << true;
        QTest::newRow("a browser's list") << QByteArray("gzip, deflate, br, zstd") << true;
        QTest::newRow("weighed") << QByteArray("br;q=1.0, gzip;q=0.8") << true;
        QTest::newRow("refused") << QByteArray("gzip;q=0, br") << false;
        QTest::newRow("refused, spelled long") << QByteArray("gzip; q=0.000") << false;
        QTest::newRow("any") << QByteArray("*") << true;
        QTest::newRow("identity only") << QByteArray("identity") << false;
        QTest::newRow("a longer name") << QByteArray("gzipped") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }
    void acceptEncodingTakesGzip()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, gzip);
        QCOMPARE(board::acceptsGzip(std::string_view(value.constData(), size_t(value.size()))),
                 gzip);
    }

    void judgesEachReason_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("floor");
        QTest::addColumn<QString>("slug"); // empty: accepted

        const QString good = makeCode(played(95, QStringLiteral("300.5")));
        QTest::newRow("a good code") << good << "Ann" << 0.25 << "";
        QTest::newRow("wrapped and quoted in a reply")
            << "> " + good.left(30) + "\r\n> " + good.mid(30, 30) + "\n>> " + good.mid(60) << "Ann"
            << 0.25 << "";
        QTest::newRow("soft breaks of quoted-printable")
            << good.left(30) + "=\r\n" + good.mid(30, 30) + "=\n" + good.mid(60) << "Ann" << 0.25
            << "";
        QTest::newRow("not a code") << "hello"
                                    << "Ann" << 0.25 << "bad-separators";
        QTest::newRow("nothing pasted") << ""
                                        << "Ann" << 0.25 << "empty";
        QTest::newRow("cut short")
            << good.left(good.size() - 1) << "Ann" << 0.25 << "odd-hex-length";
        QTest::newRow("clear score raised")
            << "99" + good.mid(2) << "Ann" << 0.25 << "score-mismatch";
        QTest::newRow("record changed")
            << board::testing::tampered(good) << "Ann" << 0.25 << "score-mismatch";
        // The shared reading's own refusals come through with their slugs.
        QTest::newRow("below the scoreboard's 90")
            << makeCode(played(89, QStringLiteral("300"))) << "Ann" << 0.25 << "score-too-low";
        Played other = played(95, QStringLiteral("300.5"));
        other.version = QStringLiteral("%1.%2")
                            .arg(QUILLORN_VERSION_MAJOR)
                            .arg(QUILLORN_VERSION_MINOR + 1, 2, 10, QLatin1Char('0'));
        QTest::newRow("another version") << makeCode(other) << "Ann" << 0.25 << "bad-version";
        QTest::newRow("slower than the computer allows")
            << makeCode(played(95, QStringLiteral("99999"))) << "Ann" << 0.25 << "too-slow";

        // One day of slack for a player whose day has begun before the board's.
        QTest::newRow("played today")
            << makeCode(played(95, QStringLiteral("300.5"), kToday)) << "Ann" << 0.25 << "";
        QTest::newRow("played tomorrow")
            << makeCode(played(95, QStringLiteral("300.5"), kToday.addDays(1))) << "Ann" << 0.25
            << "";
        QTest::newRow("played the day after tomorrow")
            << makeCode(played(95, QStringLiteral("300.5"), kToday.addDays(2))) << "Ann" << 0.25
            << "future-date";

        // 100 rounds at the floor of 0.25 s take 25 s.
        QTest::newRow("exactly at the floor")
            << makeCode(played(100, QStringLiteral("25"))) << "Ann" << 0.25 << "";
        QTest::newRow("a thousandth below the floor")
            << makeCode(played(100, QStringLiteral("24.999"))) << "Ann" << 0.25 << "too-fast";
        QTest::newRow("a floor set higher")
            << makeCode(played(100, QStringLiteral("40"))) << "Ann" << 0.5 << "too-fast";
        QTest::newRow("no floor") << makeCode(played(100, QStringLiteral("0.001"))) << "Ann" << 0.0
                                  << "";

        QTest::newRow("no name") << good << "" << 0.25 << "name-missing";
        QTest::newRow("blanks for a name") << good << " \t " << 0.25 << "name-missing";
        QTest::newRow("24 characters") << good << QString(24, QLatin1Char('a')) << 0.25 << "";
        QTest::newRow("25 characters")
            << good << QString(25, QLatin1Char('a')) << 0.25 << "name-too-long";
        QTest::newRow("24 characters of another script")
            << good << QString(24, QChar(0x6F22)) << 0.25 << "";
        QTest::newRow("24 characters beyond the BMP")
            << good << QString::fromUcs4(std::u32string(24, U'\U0001D400').c_str()) << 0.25 << "";
        QTest::newRow("trimmed to 24")
            << good << "  " + QString(24, QLatin1Char('b')) + "  " << 0.25 << "";
        QTest::newRow("a bell") << good << QStringLiteral("a\ab") << 0.25 << "name-control";
        QTest::newRow("a line break") << good << QStringLiteral("a\nb") << 0.25 << "name-control";
        QTest::newRow("a right-to-left override")
            << good << QStringLiteral("\u202Eevil") << 0.25 << "name-control";
        // What would show as a blank, or as another name, or spill over the page.
        QTest::newRow("zero-width spaces only")
            << good << QStringLiteral("\u200B\u200B") << 0.25 << "name-invalid";
        QTest::newRow("Hangul fillers only")
            << good << QStringLiteral("\u3164\u115F\uFFA0") << 0.25 << "name-invalid";
        QTest::newRow("a zero-width space inside")
            << good << QStringLiteral("Ad\u200Bmin") << 0.25 << "name-invalid";
        QTest::newRow("a soft hyphen inside")
            << good << QStringLiteral("Ad\u00ADmin") << 0.25 << "name-invalid";
        QTest::newRow("a word joiner at the end")
            << good << QStringLiteral("Admin\u2060") << 0.25 << "name-invalid";
        QTest::newRow("a variation selector")
            << good << QStringLiteral("\u2764\uFE0F") << 0.25 << "name-invalid";
        QTest::newRow("two marks on one letter")
            << good << QStringLiteral("a\u0330\u0331") << 0.25 << "";
        QTest::newRow("three marks on one letter")
            << good << QStringLiteral("a\u0330\u0331\u0332") << 0.25 << "name-invalid";
        QTest::newRow("23 marks on one letter")
            << good << "Zalgo" + QString(19, QChar(0x0336)) << 0.25 << "name-invalid";
        QTest::newRow("decomposed marks are composed first")
            << good << QStringLiteral("Nguye\u0302\u0303n") << 0.25 << "";
        QTest::newRow("a virama joins two letters")
            << good << QStringLiteral("\u0915\u094D\u0937") << 0.25 << "";
        QTest::newRow("marks without a letter")
            << good << QStringLiteral("\u0301\u0301") << 0.25 << "name-invalid";
        QTest::newRow("a format character alone")
            << good << QStringLiteral("\u0600") << 0.25 << "name-invalid";
        QTest::newRow("ideographic spaces only")
            << good << QStringLiteral("\u3000\u3000") << 0.25 << "name-missing";
        QTest::newRow("a lone high surrogate")
            << good << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") << 0.25
            << "name-invalid";
        QTest::newRow("a lone low surrogate")
            << good << QString(QChar(0xDC00)) + QStringLiteral("x") << 0.25 << "name-invalid";
        QTest::newRow("Hangul") << good << QStringLiteral("\uAE40\uBBFC\uC900") << 0.25 << "";
        QTest::newRow("an emoji") << good << QString::fromUcs4(U"\U0001F600") << 0.25 << "";
        QTest::newRow("markup is a name like another") << good << "<script>" << 0.25 << "";
        QTest::newRow("so is SQL") << good << "'; DROP TABLE scores;--" << 0.25 << "";
        QTest::newRow("a code is refused before its name is looked at")
            << "hello"
            << "" << 0.25 << "bad-separators";
    }
    void judgesEachReason()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(double, floor);
        QFETCH(QString, slug);
        const board::Judgement j = board::judge(code, name, kToday, {.minSecondsPerRound = floor});
        QCOMPARE(j.refusal.slug, slug);
        QCOMPARE(j.accepted, slug.isEmpty());
        QCOMPARE(j.refusal.message.isEmpty(), slug.isEmpty());
    }

    // A form's bytes that are not UTF-8 stay visible to the name check.
    void formBytesThatAreNotUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("slug");
        QTest::newRow("UTF-8") << QByteArray("Zo\xC3\xAB") << "";
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80 smile") << "";
        // The literal is split because a hex escape takes every hex digit that follows, and the b
        // would be read as part of it.
        QTest::newRow("a byte 0xFF") << QByteArray("a\xFF"
                                                   "b")
                                     << "name-invalid";
        QTest::newRow("an overlong slash") << QByteArray("a\xC0\xAF"
                                                         "b")
                                           << "name-invalid";
        // These three bytes would decode to U+D800, a surrogate, which UTF-8 does not allow.
        QTest::newRow("a surrogate in UTF-8") << QByteArray("a\xED\xA0\x80"
                                                            "b")
                                              << "name-invalid";
        QTest::newRow("cut short") << QByteArray("abc\xC3") << "name-invalid";
        QTest::newRow("Latin-1") << QByteArray("Zo\xEB") << "name-invalid";
    }
    void formBytesThatAreNotUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, slug);
        QString name;
        board::Refusal refusal;
        QCOMPARE(board::checkName(board::fromFormBytes(bytes), name, refusal), slug.isEmpty());
        QCOMPARE(refusal.slug, slug);
        // An accepted name must encode back to the very bytes sent. This holds only for rows that
        // are already composed and have no blanks at the ends, since checkName changes both.
        if (slug.isEmpty()) QCOMPARE(name.toUtf8(), bytes);
    }

    void acceptedEntryHoldsTheRecord()
    {
        Played p = played(123, QStringLiteral("456.78"), QDate(2026, 3, 4));
        p.keyboard = 100;
        const QString code = makeCode(p);
        const board::Judgement j = board::judge("  " + code.left(50) + "\n" + code.mid(50),
                                                QStringLiteral("  Zoe\u0308 "), kToday, {});
        QVERIFY(j.accepted);
        QCOMPARE(j.entry.code, code);
        QCOMPARE(j.entry.name, QStringLiteral("Zo\u00EB")); // trimmed and composed
        QCOMPARE(j.entry.score, 123);
        QCOMPARE(j.entry.timeMs, 456780);
        QCOMPARE(j.entry.timeText, QStringLiteral("456.78"));
        QCOMPARE(j.entry.played, QDate(2026, 3, 4));
        QCOMPARE(j.entry.keyboard, 100);
        QCOMPARE(j.entry.version, QStringLiteral(QUILLORN_VERSION));
    }

    void limitsSubmissionsPerMinute_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("seconds"); // when each submission comes, from one address
        QTest::addColumn<QList<bool>>("allowed");
        QTest::newRow("three within the limit")
            << 3 << QList<int>{0, 1, 2} << QList<bool>{true, true, true};
        QTest::newRow("the fourth in the same minute")
            << 3 << QList<int>{0, 1, 2, 59} << QList<bool>{true, true, true, false};
        // At 59 s the submission at 0 still counts, and at exactly 60 s it no longer does.
        QTest::newRow("a minute after the first")
            << 3 << QList<int>{0, 1, 2, 60} << QList<bool>{true, true, true, true};
        // At 61 s only the submission at 10 s is left of the last minute's allowed ones. Had the
        // refused ones at 20 and 30 s been counted, this one would be refused as well.
        QTest::newRow("refusals do not extend the wait")
            << 2 << QList<int>{0, 10, 20, 30, 61} << QList<bool>{true, true, false, false, true};
        QTest::newRow("no limit") << 0 << QList<int>{0, 0, 0, 0}
                                  << QList<bool>{true, true, true, true};
    }
    void limitsSubmissionsPerMinute()
    {
        QFETCH(int, limit);
        QFETCH(QList<int>, seconds);
        QFETCH(QList<bool>, allowed);
        std::int64_t now = 0;
        // The limiter reads the time in milliseconds through this function, so a test moves the
        // clock by assigning to now. The lambda holds a reference, so now must be declared before
        // the limiter and outlive it.
        board::RateLimiter limiter(limit, [&now] { return now; });
        for (qsizetype i = 0; i < seconds.size(); ++i) {
            now = seconds[i] * 1000LL;
            QCOMPARE(limiter.allow(QStringLiteral("192.0.2.1")), allowed[i]);
        }
    }

    void limitsEachAddressOnItsOwn()
    {
        std::int64_t now = 0;
        board::RateLimiter limiter(1, [&now] { return now; });
        QVERIFY(limiter.allow(QStringLiteral("192.0.2.1")));
        QVERIFY(!limiter.allow(QStringLiteral("192.0.2.1")));
        QVERIFY(limiter.allow(QStringLiteral("192.0.2.2")));
        now = 120'000; // the sweep forgets both, and both may come again
        QVERIFY(limiter.allow(QStringLiteral("192.0.2.2")));
        QVERIFY(limiter.allow(QStringLiteral("192.0.2.1")));
    }

    // A flood of new addresses pushes out the one heard from longest ago,
    // never one that is counting now, and the table stays at its capacity.
    void forgetsTheLongestQuietAddressWhenFull()
    {
        std::int64_t now = 0;
        board::RateLimiter limiter(
            1, [&now] { return now; }, 3);
        QVERIFY(limiter.allow(QStringLiteral("192.0.2.1")));
        now = 1000;
        QVERIFY(limiter.allow(QStringLiteral("192.0.2.2")));
        QVERIFY(limiter.allow(QStringLiteral("192.0.2.3")));
        QVERIFY(!limiter.allow(QStringLiteral("192.0.2.1"))); // heard from again
        for (int i = 0; i < 1000; ++i) {
            limiter.allow(QStringLiteral("198.51.100.%1").arg(i));
            QVERIFY(limiter.size() <= 3);
            if (i == 0) QVERIFY(!limiter.allow(QStringLiteral("192.0.2.1")));
        }
        QCOMPARE(limiter.size(), std::size_t(3));
        QVERIFY(limiter.allow(QStringLiteral("192.0.2.1"))); // forgotten by now
    }

    void findsCodesInMails()
    {
        const QString a = makeCode(played(95, QStringLiteral("300.5")), 1);
        const QString b = makeCode(played(101, QStringLiteral("280")), 2);
        const QString c = makeCode(played(120, QStringLiteral("333.333")), 3);
        const QString d = makeCode(played(90, QStringLiteral("299")), 4);
        // Each code gets its name from a different place: a quoted display name in the From line,
        // a line above the code where From has only an address, a label before the code on its own
        // line, and an unquoted display name. The first two codes are also wrapped, the second
        // inside a quotation with a soft break.
        const QString mails =
            "From: \"Ann Example\" <ann@example.net>\nSubject: my score\n\nHello,\n"
            "here is my code:\n" +
            a.left(40) + "\n" + a.mid(40) +
            "\n\nthanks\n\n"
            "From: bo@example.net\nSubject: Re: scores\n\n> Bo Lee\n> " +
            b.left(50) + "=\n> " + b.mid(50) +
            "\n\n"
            "Cy: " +
            c +
            "\n"
            "From: Di <di@example.net>\n\n" +
            d + "\n";
        const QList<board::MailedCode> found = board::findMailedCodes(mails);
        // A failed QCOMPARE leaves the test at once, so the indexing below runs only when there
        // are four entries.
        QCOMPARE(found.size(), 4);
        QCOMPARE(found[0].name, QStringLiteral("Ann Example"));
        QCOMPARE(found[0].code, a);
        // Lines count from 1 across the whole text, and a wrapped code is reported at the line
        // where it begins.
        QCOMPARE(found[0].line, 6);
        QCOMPARE(found[1].name, QStringLiteral("Bo Lee"));
        QCOMPARE(found[1].code, b);
        QCOMPARE(found[2].name, QStringLiteral("Cy"));
        QCOMPARE(found[2].code, c);
        QCOMPARE(found[3].name, QStringLiteral("Di"));
        QCOMPARE(found[3].code, d);
    }

    // A code's name from its mail's sender: the display name, RFC 2047 encoded
    // words decoded whatever their charset, else the address before "@".
    void namesTheSender_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("quoted") << QByteArray("\"Ann Example\" <ann@example.net>") << QStringLiteral("Ann Example");
        QTest::newRow("bare address") << QByteArray("bo@example.net") << QStringLiteral("bo");
        QTest::newRow("plain name") << QByteArray("Di <di@example.net>") << QStringLiteral("Di");
        QTest::newRow("a comma, quoted") << QByteArray("\"Lee, Ann\" <ann@example.net>") << QStringLiteral("Lee, Ann");
        QTest::newRow("base64, UTF-8") << QByteArray("=?UTF-8?B?Sm9zw6k=?= <jose@example.net>") << QStringLiteral("Jos\u00e9");
        QTest::newRow("Q, UTF-8, lower case") << QByteArray("=?utf-8?q?Zo=C3=AB_Smith?= <z@example.net>") << QStringLiteral("Zo\u00eb Smith");
        QTest::newRow("Q, Latin-1") << QByteArray("=?ISO-8859-1?Q?J=F6rg?= <j@example.net>") << QStringLiteral("J\u00f6rg");
        QTest::newRow("two words joined") << QByteArray("=?UTF-8?Q?Ann?= =?UTF-8?Q?_Lee?= <a@example.net>") << QStringLiteral("Ann Lee");
        QTest::newRow("encoded and plain") << QByteArray("=?UTF-8?B?Sm9zw6k=?= Lee <jose@example.net>") << QStringLiteral("Jos\u00e9 Lee");
        QTest::newRow("encoded, quoted by mistake") << QByteArray("\"=?UTF-8?B?Sm9zw6k=?=\" <jose@example.net>") << QStringLiteral("Jos\u00e9");
        QTest::newRow("Cyrillic, KOI8-R") << QByteArray("=?KOI8-R?B?78zF0w==?= <o@example.net>") << QStringLiteral("\u041e\u043b\u0435\u0441");
        // clang-format on
    }
    void namesTheSender()
    {
        QFETCH(QByteArray, from);
        QFETCH(QString, name);
        const QString code = makeCode(played(95, QStringLiteral("300.5")), 1);
        const QString mail =
            "From: " + QString::fromLatin1(from) + "\nSubject: score\n\n" + code + "\n";
        const QList<board::MailedCode> found = board::findMailedCodes(mail);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].name, name);
    }

    // A PostgreSQL address in each form libpq reads, several hosts included,
    // handed to Qt's driver whole; what libpq refuses is refused with its reason.
    void readsPostgresAddresses_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("options"); // each among the connect options
        QTest::addColumn<QString>("shown");       // as printed
        // clang-format off
        QTest::newRow("a Unix socket")
            << "postgresql://keeper@/scores?host=/run/postgresql" << "/run/postgresql" << -1 << "scores"
            << "keeper" << "" << QStringList{"connect_timeout=5"} << "postgresql://keeper@/scores?host=/run/postgresql";
        QTest::newRow("a primary and a standby")
            << "postgresql://board@127.0.0.1:5433,127.0.0.1:5434/postgres?target_session_attrs=read-write"
            << "127.0.0.1,127.0.0.1" << -1 << "postgres" << "board" << ""
            << QStringList{"port=5433,5434", "target_session_attrs=read-write", "connect_timeout=5"}
            << "postgresql://board@127.0.0.1:5433,127.0.0.1:5434/postgres?target_session_attrs=read-write";
        QTest::newRow("keywords")
            << "host=db1,db2 port=5432,5432 dbname=scores user=keeper target_session_attrs=read-write connect_timeout=2"
            << "db1,db2" << -1 << "scores" << "keeper" << ""
            << QStringList{"port=5432,5432", "target_session_attrs=read-write", "connect_timeout=2"}
            << "host=db1,db2 port=5432,5432 dbname=scores user=keeper target_session_attrs=read-write connect_timeout=2";
        QTest::newRow("a password")
            << "postgres://keeper:s%20cret@db.example.net:6543/scores" << "db.example.net" << 6543 << "scores"
            << "keeper" << "s cret" << QStringList{"connect_timeout=5"} << "postgres://keeper@db.example.net:6543/scores";
        QTest::newRow("a password among the parameters")
            << "postgresql://keeper@db/scores?password=secret&sslmode=disable" << "db" << -1 << "scores"
            << "keeper" << "secret" << QStringList{"sslmode=disable"} << "postgresql://keeper@db/scores?sslmode=disable";
        QTest::newRow("a password, the last parameter")
            << "postgresql://keeper@db/scores?sslmode=disable&password=secret" << "db" << -1 << "scores"
            << "keeper" << "secret" << QStringList{"sslmode=disable"} << "postgresql://keeper@db/scores?sslmode=disable";
        QTest::newRow("a password among keywords")
            << "host=db user=k password='a b' dbname=s" << "db" << -1 << "s" << "k" << "a b"
            << QStringList{} << "host=db user=k dbname=s";
        QTest::newRow("a socket in the host, encoded")
            << "postgresql://keeper@%2Frun%2Fpostgresql/scores" << "/run/postgresql" << -1 << "scores" << "keeper"
            << "" << QStringList{} << "postgresql://keeper@%2Frun%2Fpostgresql/scores";
        QTest::newRow("a value with a blank")
            << "host=db dbname=s application_name='quillorn board'" << "db" << -1 << "s" << "" << ""
            << QStringList{"application_name='quillorn board'"} << "host=db dbname=s application_name='quillorn board'";
        QTest::newRow("a value with a tab")
            << "host=db dbname=s application_name='quillorn\tboard'" << "db" << -1 << "s" << "" << ""
            << QStringList{"application_name='quillorn\tboard'"} << "host=db dbname=s application_name='quillorn board'";
        // clang-format on
    }
    void readsPostgresAddresses()
    {
        QFETCH(QString, location);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, options);
        QFETCH(QString, shown);
        QVERIFY(board::postgres::isAddress(location));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), location);
        QString error;
        QVERIFY2(board::postgres::configure(db, location, error), qPrintable(error));
        QCOMPARE(db.hostName(), host);
        QCOMPARE(db.port(), port);
        QCOMPARE(db.databaseName(), database);
        QCOMPARE(db.userName(), user);
        QCOMPARE(db.password(), password);
        const QStringList given = db.connectOptions().split(QLatin1Char(';'));
        for (const QString& o : options)
            QVERIFY2(given.contains(o), qPrintable(db.connectOptions()));
        QCOMPARE(board::postgres::displayName(location), shown);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(location);
    }

    void refusesWhatLibpqRefuses_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("reason");
        QTest::newRow("an unknown parameter") << "postgresql://k@db/s?no_such=1"
                                              << "invalid URI query parameter: \"no_such\"";
        QTest::newRow("an unknown keyword") << "host=db no_such=1"
                                            << "invalid connection option";
        QTest::newRow("a quote left open") << "host='db"
                                           << "unterminated quoted string";
        QTest::newRow("a semicolon") << "host=db application_name=a;b"
                                     << "a \";\" in application_name";
        QTest::newRow("not one") << "/var/lib/quillorn/board.sqlite"
                                 << "";
    }
    void refusesWhatLibpqRefuses()
    {
        QFETCH(QString, location);
        QFETCH(QString, reason);
        if (reason.isEmpty()) {
            QVERIFY(!board::postgres::isAddress(location));
            return;
        }
        QVERIFY(board::postgres::isAddress(location));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), location);
        QString error;
        QVERIFY(!board::postgres::configure(db, location, error));
        QVERIFY2(error.startsWith(QStringLiteral("not a PostgreSQL address: ")) &&
                     error.contains(reason),
                 qPrintable(error));
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(location);
    }

    // The address a proxy passes, as one client is counted.
    void writesAClientAddressOneWay_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("counted"); // empty: refused
        // clang-format off
        QTest::newRow("IPv4") << QByteArray("1.2.3.4") << QByteArray("1.2.3.4");
        QTest::newRow("IPv4 mapped into IPv6") << QByteArray("::ffff:1.2.3.4") << QByteArray("1.2.3.4");
        QTest::newRow("mapped, in capitals") << QByteArray("::FFFF:1.2.3.4") << QByteArray("1.2.3.4");
        QTest::newRow("blanks around") << QByteArray(" 1.2.3.4\t") << QByteArray("1.2.3.4");
        QTest::newRow("IPv6, long") << QByteArray("2001:DB8:0:0:0:0:0:1") << QByteArray("2001:db8::1");
        QTest::newRow("IPv6 loopback") << QByteArray("0:0:0:0:0:0:0:1") << QByteArray("::1");
        QTest::newRow("a leading zero") << QByteArray("01.2.3.4") << QByteArray();
        QTest::newRow("octal") << QByteArray("0x7f.1") << QByteArray();
        QTest::newRow("short form") << QByteArray("127.1") << QByteArray();
        QTest::newRow("a list") << QByteArray("1.2.3.4, 5.6.7.8") << QByteArray();
        QTest::newRow("with a port") << QByteArray("1.2.3.4:80") << QByteArray();
        QTest::newRow("in brackets") << QByteArray("[::1]") << QByteArray();
        QTest::newRow("a name") << QByteArray("localhost") << QByteArray();
        QTest::newRow("empty") << QByteArray("") << QByteArray();
        // clang-format on
    }
    void writesAClientAddressOneWay()
    {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, counted);
        const auto a = board::canonicalAddress(std::string_view(given.constData(), given.size()));
        QCOMPARE(a.has_value(), !counted.isEmpty());
        if (a) QCOMPARE(QByteArray::fromStdString(*a), counted);
    }

    void pagesShowWhatWasTypedAsText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a script tag") << "<script>alert(1)</script>";
        QTest::newRow("out of an attribute") << "\"><img src=x onerror=alert(1)>";
        // Text that already looks escaped must be escaped once more, or the reader would see a tag
        // in angle brackets instead of the entity that was typed.
        QTest::newRow("an entity") << "&lt;b&gt;";
        // QString::arg replaces such markers, so a page that filled its template in several steps
        // could put later values inside the name.
        QTest::newRow("a placeholder of the template") << "%1%2%3";
    }
    void pagesShowWhatWasTypedAsText()
    {
        QFETCH(QString, name);
        const QString escaped = name.toHtmlEscaped();
        board::Entry e;
        e.name = name;
        e.score = 95;
        e.timeText = QStringLiteral("300.5");
        e.timeMs = 300500;
        const QString top = QString::fromUtf8(board::pages::top({{1, e}}, 1));
        const QString accepted = QString::fromUtf8(board::pages::accepted(1, e));
        // The name goes in for both of the last arguments, so each piece of echoed input carries
        // the markup.
        const QString refused = QString::fromUtf8(board::pages::refused(
            {QStringLiteral("score-mismatch"), QStringLiteral("changed")}, name, name));
        for (const QString& page : {top, accepted, refused}) {
            QVERIFY2(page.contains(escaped), qPrintable(page));
            // The raw name may appear only when escaping leaves it unchanged, as with the
            // placeholders.
            QVERIFY(!page.contains(name) || name == escaped);
            QVERIFY(!page.contains(QStringLiteral("<img")));
            // This forbids script tags anywhere in these pages, so adding one to a template of the
            // board's own would fail here too.
            QVERIFY(!page.contains(QStringLiteral("<script")));
        }
        // The time cell shows timeText as it stands, not a number worked out from timeMs.
        QVERIFY(top.contains(QStringLiteral("<td>95</td><td>300.5</td>")));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file has to be
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TstBoardRules)
#include "tst_board_rules.moc"
