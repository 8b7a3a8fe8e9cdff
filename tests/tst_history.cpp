// SPDX-License-Identifier: MIT
// The player's history: the record of a game, its file read back whatever state
// it was left in, kept whole when a write fails, and the bests taken from it.
#include "game/game_state.h"
#include "game/history.h"
#include "game/personal_best.h"
#include "game/played_game.h"
#include "platform/state_file.h"
#include "stderr_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

using game::PlayedGame;

namespace {

// Builds a record whose derived fields agree with each other: aGame(10, 30.0) has 3.0 seconds per
// round and the level that game::levelReached gives for 10. With no round won the pace is set to
// 0.0, which avoids a division by zero. The day only moves the date within January 2027, so two
// calls with the same arguments give equal records.
PlayedGame aGame(int won, double total, int day = 1)
{
    return PlayedGame{.date = QDate(2027, 1, day),
                      .wonRounds = won,
                      .totalTime = total,
                      .secondsPerRound = won > 0 ? total / won : 0.0,
                      .keyboardShare = 75,
                      .level = game::levelReached(won)};
}

const QList<PlayedGame> kTwoGames = {aGame(95, 300.5, 1), aGame(12, 30.25, 2)};

// A state folder of its own, as $XDG_STATE_HOME would give it.
struct StateFolder {
    // QTemporaryDir deletes the folder and what is in it when the StateFolder goes out of scope,
    // so no test sees the files of another.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("history.json")); }
    // Each call gives a separate History on the same path, so two calls can play two running
    // programs that share one file.
    game::History history() const { return game::History(platform::StateFile(path())); }
    // Opening with WriteOnly empties an existing file first, so the bytes replace what was there.
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but its
    // remaining lines still run.
    void put(const QByteArray& bytes) const
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened reads as empty, so this alone does not tell a missing file from
    // an empty one.
    QByteArray contents() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Hidden files are listed too, so that a temporary file with a leading dot would not go
    // unnoticed.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

// What becomes of the file on reading: Kept stays in place and is added to, SetAside is renamed to
// history.json.damaged-* with its bytes unchanged, and LeftAlone is neither moved nor written to.
enum class Fate { Kept, SetAside, LeftAlone };

} // namespace

// Lets the test table hold a Fate in its column. The macro specialises a Qt template, so it must
// stand outside the namespace above and before the first addColumn<Fate>.
Q_DECLARE_METATYPE(Fate)

class TstHistory : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Qt Test runs the private slots in this order. One whose name ends in _data is no test
    // itself: it fills the table for the slot of the same name, which then runs once for each row.
    void aFileIsReadOrSetAside_data();
    void aFileIsReadOrSetAside();
    void keepingAddsToWhatIsThere();
    void twoDamagedFilesAreBothSetAside();
    void aFailedWriteLeavesTheFileAsItWas();
    void theRecordRoundTripsExactly();
    void aFinishedGameIsRecorded();
    void levelReached_data();
    void levelReached();
    void beatingABest_data();
    void beatingABest();
    void stateFolder_data();
    void stateFolder();
};

void TstHistory::aFileIsReadOrSetAside_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("games");
    QTest::addColumn<Fate>("fate");
    QTest::addColumn<QString>("said"); // part of the one line on standard error

    const QByteArray good = game::historyJson(kTwoGames);
    // Wraps the given text in a valid version 1 header, so that a row using it can fail only
    // through its record. An empty text gives a valid file with an empty list.
    auto withGame = [](const char* record) {
        return QByteArray(R"({"format": "quillorn-history", "version": 1, "games": [)") + record +
               "]}";
    };
    // The numbers fit together, 7.5 / 3 being 2.5, and a share of 100 is the highest one accepted.
    const char* fine = R"({"date": "2027-01-01", "wonRounds": 3, "totalTime": 7.5,
                          "secondsPerRound": 2.5, "keyboardShare": 100, "level": 1})";
    // clang-format off
    QTest::newRow("none yet") << false << QByteArray() << 0 << Fate::Kept << "";
    QTest::newRow("two games") << true << good << 2 << Fate::Kept << "";
    QTest::newRow("no games") << true << withGame("") << 0 << Fate::Kept << "";
    QTest::newRow("one game by hand") << true << withGame(fine) << 1 << Fate::Kept << "";
    // A file that exists but holds nothing counts as damaged, whereas a missing one is simply a
    // history without games.
    QTest::newRow("empty") << true << QByteArray() << 0 << Fate::SetAside << "is damaged";
    QTest::newRow("cut in half") << true << good.left(good.size() / 2) << 0 << Fate::SetAside << "is damaged";
    // Cuts at the outermost closing brace, so every record is still complete and only the end of
    // the document is lost.
    QTest::newRow("last brace missing") << true << good.left(good.lastIndexOf('}')) << 0 << Fate::SetAside << "is damaged";
    QTest::newRow("zeros of a lost write") << true << QByteArray(4096, '\0') << 0 << Fate::SetAside << "is damaged";
    QTest::newRow("a settings file") << true << QByteArray("[General]\nkeys=asdfjkl;\n") << 0 << Fate::SetAside << "is damaged";
    // This parses as JSON but does not name the format, hence another message than for text that
    // is no JSON at all.
    QTest::newRow("another program's JSON") << true << QByteArray(R"({"games": []})") << 0 << Fate::SetAside << "is not a Quillorn history";
    QTest::newRow("a list") << true << QByteArray("[1, 2]") << 0 << Fate::SetAside << "is not a Quillorn history";
    QTest::newRow("no version") << true << QByteArray(R"({"format": "quillorn-history", "games": []})") << 0 << Fate::SetAside << "no format version";
    QTest::newRow("games not a list") << true << QByteArray(R"({"format": "quillorn-history", "version": 1, "games": 5})") << 0 << Fate::SetAside << "no list of games";
    QTest::newRow("a record not an object") << true << withGame("7") << 0 << Fate::SetAside << "game 1 is not a whole record";
    QTest::newRow("a field missing") << true << withGame(R"({"date": "2027-01-01", "wonRounds": 3})") << 0 << Fate::SetAside << "game 1";
    // Each of the rows from here to the one without a date has all six fields and spoils a single
    // one, so the refusal can be put down to that field.
    QTest::newRow("a fraction of a round") << true << withGame(R"({"date": "2027-01-01", "wonRounds": 2.5, "totalTime": 7.5, "secondsPerRound": 3, "keyboardShare": 0, "level": 1})") << 0 << Fate::SetAside << "game 1";
    QTest::newRow("a negative time") << true << withGame(R"({"date": "2027-01-01", "wonRounds": 2, "totalTime": -1, "secondsPerRound": 3, "keyboardShare": 0, "level": 1})") << 0 << Fate::SetAside << "game 1";
    QTest::newRow("a share above 100") << true << withGame(R"({"date": "2027-01-01", "wonRounds": 2, "totalTime": 6, "secondsPerRound": 3, "keyboardShare": 101, "level": 1})") << 0 << Fate::SetAside << "game 1";
    QTest::newRow("level 7") << true << withGame(R"({"date": "2027-01-01", "wonRounds": 2, "totalTime": 6, "secondsPerRound": 3, "keyboardShare": 0, "level": 7})") << 0 << Fate::SetAside << "game 1";
    QTest::newRow("no date") << true << withGame(R"({"date": "soon", "wonRounds": 2, "totalTime": 6, "secondsPerRound": 3, "keyboardShare": 0, "level": 1})") << 0 << Fate::SetAside << "game 1";
    // One bad record condemns the whole file: the count is 0 although the first record is fine.
    // Records are numbered from 1 in the message.
    QTest::newRow("the second record bad") << true << withGame((QByteArray(fine) + ", {}").constData()) << 0 << Fate::SetAside << "game 2";
    // In version 1 a "games" that is a string would be refused as no list. Here it must not
    // matter: the version has to be judged before the rest, because a later format may arrange its
    // content differently.
    QTest::newRow("from a newer Quillorn") << true << QByteArray(R"({"format": "quillorn-history", "version": 2, "games": "elsewhere"})") << 0 << Fate::LeftAlone << "newer Quillorn (format 2); no game is kept in it";
    // clang-format on
}

// Reading never fails the game: a flawed file goes aside, whole, and the next
// game starts a new one beside it.
void TstHistory::aFileIsReadOrSetAside()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, bytes);
    QFETCH(int, games);
    QFETCH(Fate, fate);
    QFETCH(QString, said);
    StateFolder folder;
    if (present) folder.put(bytes);
    game::History history = folder.history();

    // The capture has to be in place before games() is called, since that call brings the report
    // on standard error.
    testing::StderrCapture err;
    QCOMPARE(history.games().size(), games);
    const QString line = QString::fromLocal8Bit(err.text());
    // Each string contains the empty one, so a row that expects silence needs an exact comparison
    // instead of contains().
    if (said.isEmpty()) {
        QCOMPARE(line, QString());
    } else {
        QVERIFY2(line.contains(said), qPrintable(line));
        QCOMPARE(line.count(QLatin1Char('\n')), 1);
        QVERIFY2(
            line.startsWith(QStringLiteral("quillorn: ") + QDir::toNativeSeparators(folder.path())),
            qPrintable(line));
    }

    // The end of the name varies from one damaged file to the next, so the file is looked up by
    // pattern.
    const QStringList aside =
        QDir(folder.dir.path()).entryList({QStringLiteral("history.json.damaged-*")}, QDir::Files);
    QCOMPARE(aside.size(), fate == Fate::SetAside ? 1 : 0);
    if (fate == Fate::SetAside) {
        QVERIFY(!QFile::exists(folder.path()));
        QVERIFY2(line.contains(QStringLiteral("set aside as ") +
                               QDir::toNativeSeparators(folder.dir.filePath(aside[0]))),
                 qPrintable(line));
        QFile moved(folder.dir.filePath(aside[0]));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), bytes);
    }

    // The next game goes into a new file, except over one this program cannot read.
    history.keep(aGame(3, 7.5));
    if (fate == Fate::LeftAlone) {
        QCOMPARE(folder.contents(), bytes);
    } else {
        const game::ParsedHistory after = game::parseHistory(folder.contents());
        QCOMPARE(after.verdict, game::ParsedHistory::Verdict::Good);
        // A file set aside contributes nothing, so the new one holds 0 + 1 games, while the row
        // with two good games ends with 3.
        QCOMPARE(after.games.size(), games + 1);
        QCOMPARE(after.games.last(), aGame(3, 7.5));
    }
}

void TstHistory::keepingAddsToWhatIsThere()
{
    StateFolder folder;
    game::History first = folder.history();
    QCOMPARE(first.games().size(), 0);
    first.keep(aGame(5, 10.0));
    // Another instance, open meanwhile, keeps its game too: it reads before it adds.
    game::History second = folder.history();
    second.keep(aGame(7, 12.0));
    // The first History read the file before the second wrote to it. If it added to the list it
    // remembered, it would write only the games with 5 and 9 rounds and lose the one with 7.
    first.keep(aGame(9, 20.0));
    const game::ParsedHistory read = game::parseHistory(folder.contents());
    QCOMPARE(read.games, (QList<PlayedGame>{aGame(5, 10.0), aGame(7, 12.0), aGame(9, 20.0)}));
    // No half-made file is left beside it.
    QCOMPARE(folder.entries(), QStringList{QStringLiteral("history.json")});
}

// Both files have the same name when they are found, so the names they are moved to must differ or
// the second would take the place of the first.
void TstHistory::twoDamagedFilesAreBothSetAside()
{
    StateFolder folder;
    testing::StderrCapture err;
    folder.put("first");
    QCOMPARE(folder.history().games().size(), 0);
    folder.put("second");
    QCOMPARE(folder.history().games().size(), 0);
    Q_UNUSED(err.text());
    const QStringList aside =
        QDir(folder.dir.path()).entryList({QStringLiteral("history.json.damaged-*")}, QDir::Files);
    QCOMPARE(aside.size(), 2);
    QStringList kept;
    for (const QString& name : aside) {
        QFile file(folder.dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        kept << QString::fromLatin1(file.readAll());
    }
    // The listing is ordered by file name, which need not follow the order in which the files were
    // written, so the contents are sorted before comparing.
    kept.sort();
    QCOMPARE(kept, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

// A disk that fills in the middle of the write: the games kept before stay.
void TstHistory::aFailedWriteLeavesTheFileAsItWas()
{
#ifndef Q_OS_LINUX
    QSKIP("the file size limit that stands in for a full disk is Linux's");
#else
    StateFolder folder;
    game::History history = folder.history();
    QList<PlayedGame> many;
    for (int i = 0; i < 50; ++i)
        many.append(aGame(i, i * 2.0));
    // Written directly and not through History, so the starting content does not depend on the
    // code under test.
    folder.put(game::historyJson(many));
    const QByteArray full = folder.contents();

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // The limit holds for each file the process writes. The present content fits with 100 bytes to
    // spare, but the 20 games added below need 200 for their dates alone, so some write must fail.
    // Only the soft limit is lowered, since a process may raise that again by itself.
    small.rlim_cur = static_cast<rlim_t>(full.size() + 100);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write return an error that the program can handle, so it must be set before the limit is.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    testing::StderrCapture err;
    for (int i = 0; i < 20; ++i)
        history.keep(aGame(100 + i, 300.0));
    const QString said = QString::fromLocal8Bit(err.text());
    // Limit and handler are restored before the first check, because a failing QVERIFY returns at
    // once and would leave both in force for the later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY2(said.startsWith(QStringLiteral("quillorn: cannot keep the game in ") +
                             QDir::toNativeSeparators(folder.path())),
             qPrintable(said));
    const game::ParsedHistory read = game::parseHistory(folder.contents());
    QCOMPARE(read.verdict, game::ParsedHistory::Verdict::Good);
    // One or more of the new games may still have fitted under the limit, so the count may be
    // above 50 but not below it.
    QVERIFY(read.games.size() >= many.size());
    QCOMPARE(read.games.mid(0, many.size()), many);
    QCOMPARE(folder.entries(), QStringList{QStringLiteral("history.json")});
#endif
}

void TstHistory::theRecordRoundTripsExactly()
{
    QList<PlayedGame> games = kTwoGames;
    games.append(aGame(0, 0.0, 3));
    // Takes the ends of the ranges, share 0 and level 6, and a quotient with no short decimal
    // form, which shows whether the file keeps enough digits of a double.
    games.append(PlayedGame{QDate(2030, 12, 31), 201, 3215.799, 3215.799 / 201, 0, 6});
    const game::ParsedHistory read = game::parseHistory(game::historyJson(games));
    QCOMPARE(read.verdict, game::ParsedHistory::Verdict::Good);
    QCOMPARE(read.games, games);
}

void TstHistory::aFinishedGameIsRecorded()
{
    game::GameState state;
    state.Score = 95;
    state.TotalTime = 300.5;
    state.KeyToggles = 30;
    state.MouseToggles = 10;
    // The date text is month/day/year, as 14 can only be the day. The share is the keyboard's part
    // of all toggles in percent: 30 of 30 + 10 is 75.
    const PlayedGame g = game::playedGame(state, QStringLiteral("2/14/2000"));
    QCOMPARE(g.date, QDate(2000, 2, 14));
    QCOMPARE(g.wonRounds, 95);
    QCOMPARE(g.totalTime, 300.5);
    QCOMPARE(g.secondsPerRound, 300.5 / 95);
    QCOMPARE(g.keyboardShare, 75);
    QCOMPARE(g.level, 5);
    state.Score = 0;
    state.TotalTime = 0;
    // With no round won, the pace must be 0.0 and not the result of 0 / 0.
    QCOMPARE(game::playedGame(state, QStringLiteral("12/31/2026")).secondsPerRound, 0.0);
}

void TstHistory::levelReached_data()
{
    QTest::addColumn<int>("won");
    QTest::addColumn<int>("level");
    // Levels go up every 20 rounds and stop at 6: 39 / 20 is 1, so level 2, while 5000 stays at
    // level 6. The first pair spells out its type so that the loop can deduce the list's type; the
    // others convert to it.
    for (auto [won, level] : {std::pair{0, 1},
                              {19, 1},
                              {20, 2},
                              {39, 2},
                              {40, 3},
                              {60, 4},
                              {80, 5},
                              {99, 5},
                              {100, 6},
                              {5000, 6}})
        QTest::addRow("%d won", won) << won << level;
}

void TstHistory::levelReached()
{
    QFETCH(int, won);
    QFETCH(int, level);
    QCOMPARE(game::levelReached(won), level);
}

void TstHistory::beatingABest_data()
{
    QTest::addColumn<QList<PlayedGame>>("before");
    QTest::addColumn<PlayedGame>("now");
    QTest::addColumn<bool>("beaten");
    const QList<PlayedGame> one = {aGame(10, 30.0)}; // 3 s per round
    // clang-format off
    QTest::newRow("the first game") << QList<PlayedGame>{} << aGame(50, 100.0) << false;
    // 44 / 11 is 4 seconds per round, slower than the 3 before, yet the higher number of rounds is
    // enough.
    QTest::newRow("more rounds") << one << aGame(11, 44.0) << true;
    QTest::newRow("as many, faster") << one << aGame(10, 29.0) << true;
    // 5 / 2 is 2.5 seconds per round, so a better pace counts even over fewer rounds.
    QTest::newRow("fewer, faster") << one << aGame(2, 5.0) << true;
    QTest::newRow("as many, as fast") << one << aGame(10, 30.0) << false;
    QTest::newRow("fewer, slower") << one << aGame(9, 30.0) << false;
    // A game without a won round has a pace of 0.0, which must not pass for faster than 3 seconds.
    QTest::newRow("none won") << one << aGame(0, 0.0) << false;
    QTest::newRow("a first won round after lost games") << QList<PlayedGame>{aGame(0, 0.0)} << aGame(1, 9.0) << true;
    // The bests come from different games: 90 rounds from the first and 1 second per round from
    // the second. The new game has 80 rounds at 1 second, which is fewer and only as fast, so it
    // beats neither.
    QTest::newRow("the bests of two games") << QList<PlayedGame>{aGame(90, 450.0), aGame(5, 5.0)} << aGame(80, 80.0) << false;
    // clang-format on
}

void TstHistory::beatingABest()
{
    QFETCH(QList<PlayedGame>, before);
    QFETCH(PlayedGame, now);
    QFETCH(bool, beaten);
    QCOMPARE(game::beatsBest(game::personalBest(before), now), beaten);
    // Keeping the game says the same, and it is kept either way.
    StateFolder folder;
    folder.put(game::historyJson(before));
    game::History history = folder.history();
    // The answer must be worked out against the games kept before this one; compared with a list
    // that already holds it, no game could beat the best.
    QCOMPARE(history.keep(now), beaten);
    QCOMPARE(game::parseHistory(folder.contents()).games.size(), before.size() + 1);
}

void TstHistory::stateFolder_data()
{
    QTest::addColumn<QByteArray>("xdgStateHome");
    QTest::addColumn<QString>("folder");
    const QString home = QDir::homePath();
    QTest::newRow("set") << QByteArray("/var/tmp/state") << "/var/tmp/state/quillorn";
    QTest::newRow("trailing slash") << QByteArray("/var/tmp/state/") << "/var/tmp/state/quillorn";
#ifndef Q_OS_WIN
    QTest::newRow("unset") << QByteArray() << home + "/.local/state/quillorn";
    // The XDG rule: a relative path is to be ignored.
    QTest::newRow("relative") << QByteArray("state") << home + "/.local/state/quillorn";
#endif
}

void TstHistory::stateFolder()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps it in the user's local application data");
#endif
    QFETCH(QByteArray, xdgStateHome);
    QFETCH(QString, folder);
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    // An empty value in the table stands for a variable that is not set at all.
    if (xdgStateHome.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", xdgStateHome);
    const QString got = platform::stateFolder(QStringLiteral("quillorn"));
    // The variable is put back before the comparison, since a failing QCOMPARE returns at once and
    // the later rows would then run with the changed value.
    qputenv("XDG_STATE_HOME", saved);
    QCOMPARE(got, folder);
}

// The GUILESS variant creates only a QCoreApplication, which is enough here as no window is
// opened, and needs no display.
QTEST_GUILESS_MAIN(TstHistory)
#include "tst_history.moc"
