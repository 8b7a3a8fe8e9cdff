// SPDX-License-Identifier: MIT
#include "app/history_report.h"

#include "game/history.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace app {

namespace {

// Prints the kept games to standard output, as an aligned table or as CSV. printHistory reads and
// parses the state file itself instead of asking History::games(), whose loading may set a damaged
// file aside. The list then goes oldest first to one of the two formatters, which turn it round
// through newestFirst. A missing file leaves the list empty and still ends with status 0.
QString fixed3(double value) { return QString::number(value, 'f', 3); }

// The list comes by value, and reversing it detaches the copy from Qt's shared data, so the
// caller's order is unchanged.
QList<game::PlayedGame> newestFirst(QList<game::PlayedGame> games)
{
    std::reverse(games.begin(), games.end());
    return games;
}

} // namespace

QString historyTable(const QList<game::PlayedGame>& oldestFirst)
{
    // A negative width pads on the right: the date is left-aligned in ten columns, the length of
    // yyyy-MM-dd, and the rest are right-aligned. The widths must match those of the rows below. A
    // longer value is not cut but pushes the rest of its line along.
    QString text = QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                       .arg(QStringLiteral("date"), -10)
                       .arg(QStringLiteral("won"), 4)
                       .arg(QStringLiteral("total s"), 8)
                       .arg(QStringLiteral("s/round"), 8)
                       .arg(QStringLiteral("keys"), 5)
                       .arg(QStringLiteral("level"), 6);
    // With no round won there is no time per round, so a dash stands in its column. The percent
    // sign added to the share is followed by a space, so the last arg() does not take it for a
    // marker.
    for (const game::PlayedGame& g : newestFirst(oldestFirst))
        text += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                    .arg(g.date.toString(Qt::ISODate), -10)
                    .arg(g.wonRounds, 4)
                    .arg(fixed3(g.totalTime), 8)
                    .arg(g.wonRounds > 0 ? fixed3(g.secondsPerRound) : QStringLiteral("-"), 8)
                    .arg(QString::number(g.keyboardShare) + QLatin1Char('%'), 5)
                    .arg(g.level, 6);
    if (oldestFirst.isEmpty()) text += QStringLiteral("(no game played yet)\n");
    return text;
}

QString historyCsv(const QList<game::PlayedGame>& oldestFirst)
{
    QString text = QStringLiteral(
        "date,won_rounds,total_seconds,seconds_per_round,keyboard_share_percent,level\n");
    // With no round won the fourth field is left empty but its commas stay, so each row has six
    // fields. Numbers are written with a decimal point whatever the locale, so no decimal comma
    // can split a field.
    for (const game::PlayedGame& g : newestFirst(oldestFirst))
        text +=
            QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                .arg(g.date.toString(Qt::ISODate))
                .arg(g.wonRounds)
                .arg(fixed3(g.totalTime), g.wonRounds > 0 ? fixed3(g.secondsPerRound) : QString())
                .arg(g.keyboardShare)
                .arg(g.level);
    return text;
}

int printHistory(bool csv)
{
    const game::History history = game::History::forPlayer();
    const platform::StateFile& file = history.file();
    const QString where = QDir::toNativeSeparators(file.path());
    const platform::StateFile::Contents contents = file.read();
    QList<game::PlayedGame> games;
    if (contents.status == platform::StateFile::Status::Unreadable) {
        std::fprintf(stderr, "quillorn: cannot read %s: %s\n", qPrintable(where),
                     qPrintable(contents.error));
        return 1;
    }
    if (contents.status == platform::StateFile::Status::Read) {
        game::ParsedHistory parsed = game::parseHistory(contents.bytes);
        if (parsed.verdict != game::ParsedHistory::Verdict::Good) {
            std::fprintf(stderr, "quillorn: %s is not a history this Quillorn can read: %s\n",
                         qPrintable(where), qPrintable(parsed.reason));
            return 1;
        }
        games = std::move(parsed.games);
    }
    const QByteArray text = (csv ? historyCsv(games) : historyTable(games)).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    // The result of fwrite is not needed: a short write sets the stream's error flag, which ferror
    // still reports here.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "quillorn: cannot write standard output: %s\n", std::strerror(errno));
    return 1;
}

} // namespace app
