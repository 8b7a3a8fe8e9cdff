// SPDX-License-Identifier: MIT
#include "game/played_game.h"

#include "game/game_state.h"
#include "scoring/schedule.h"
#include "scoring/code_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

// Turns the state of a finished game into a record and carries lists of records to and from JSON.
// historyJson wraps the records in an object with a format name and a version; parseHistory checks
// those two before it looks at a game and stops at the first flaw with a verdict and a reason. The
// two must agree on keys, date form and ranges, or a history just written would not be read back.
constexpr char kFormat[] = "quillorn-history";
constexpr int kFormatVersion = 1;
constexpr int kLevels = scoring::kLastLevelScore / scoring::kLevelStep + 1;

// A whole number in a JSON value, within [low, high].
bool wholeIn(const QJsonValue& value, double low, double high, double& out)
{
    if (!value.isDouble()) return false;
    out = value.toDouble();
    // out is written even when the answer is false, so a caller may use it only after true.
    return out == std::floor(out) && out >= low && out <= high;
}

} // namespace

// The division drops a step not yet completed, so kLevelStep - 1 wins give level 1 and kLevelStep
// wins give level 2. The clamp holds every later count at kLevels.
int levelReached(std::int64_t won)
{
    return static_cast<int>(std::clamp<std::int64_t>(won / scoring::kLevelStep, 0, kLevels - 1)) +
           1;
}

PlayedGame playedGame(const GameState& state, const QString& dateText)
{
    // A negative score counts as no won round, which also keeps it out of the division below.
    const std::int32_t won = std::max(state.Score, 0);
    return PlayedGame{
        .date = QDate::fromString(dateText, QStringLiteral("M/d/yyyy")),
        .wonRounds = won,
        .totalTime = state.TotalTime,
        .secondsPerRound = won > 0 ? state.TotalTime / won : 0.0,
        .keyboardShare = scoring::keyboardShare(state.KeyToggles, state.MouseToggles),
        .level = levelReached(won),
    };
}

QByteArray historyJson(const QList<PlayedGame>& games)
{
    QJsonArray list;
    for (const PlayedGame& g : games)
        list.append(QJsonObject{
            {QStringLiteral("date"), g.date.toString(Qt::ISODate)},
            {QStringLiteral("wonRounds"), g.wonRounds},
            {QStringLiteral("totalTime"), g.totalTime},
            {QStringLiteral("secondsPerRound"), g.secondsPerRound},
            {QStringLiteral("keyboardShare"), g.keyboardShare},
            {QStringLiteral("level"), g.level},
        });
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QLatin1String(kFormat)},
                                     {QStringLiteral("version"), kFormatVersion},
                                     {QStringLiteral("games"), list}})
        .toJson(QJsonDocument::Indented);
}

ParsedHistory parseHistory(const QByteArray& bytes)
{
    using Verdict = ParsedHistory::Verdict;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return {Verdict::Damaged,
                {},
                QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset)};
    // object() is empty for a document that is an array, so the lookup in the next test finds
    // nothing rather than failing.
    const QJsonObject top = document.object();
    if (!document.isObject() || top.value(QStringLiteral("format")).toString() != kFormat)
        return {Verdict::Foreign, {}, QStringLiteral("not a Quillorn history")};
    double version = 0;
    if (!wholeIn(top.value(QStringLiteral("version")), 1, 1e9, version))
        return {Verdict::Damaged, {}, QStringLiteral("no format version")};
    // Judged before the games are read, because a later format may lay them out differently and
    // would then pass for Damaged.
    if (version > kFormatVersion)
        return {Verdict::Newer,
                {},
                QStringLiteral("written by a newer Quillorn (format %1)").arg(version)};
    const QJsonValue list = top.value(QStringLiteral("games"));
    if (!list.isArray()) return {Verdict::Damaged, {}, QStringLiteral("no list of games")};

    QList<PlayedGame> games;
    for (const QJsonValue& item : list.toArray()) {
        // An item that is no object becomes an empty one here; the isObject test below turns it
        // down.
        const QJsonObject o = item.toObject();
        PlayedGame g;
        double won = 0, share = 0, level = 0;
        g.date = QDate::fromString(o.value(QStringLiteral("date")).toString(), Qt::ISODate);
        const QJsonValue total = o.value(QStringLiteral("totalTime"));
        const QJsonValue perRound = o.value(QStringLiteral("secondsPerRound"));
        // The -1 for a value that is no number lies outside the accepted range.
        g.totalTime = total.toDouble(-1);
        g.secondsPerRound = perRound.toDouble(-1);
        const bool good = item.isObject() && g.date.isValid() &&
                          wholeIn(o.value(QStringLiteral("wonRounds")), 0, INT32_MAX, won) &&
                          total.isDouble() && g.totalTime >= 0 && perRound.isDouble() &&
                          g.secondsPerRound >= 0 &&
                          wholeIn(o.value(QStringLiteral("keyboardShare")), 0, 100, share) &&
                          wholeIn(o.value(QStringLiteral("level")), 1, kLevels, level);
        // Only whole records have been appended, so size() + 1 is the flawed one's place counted
        // from 1: two good games before it give "game 3".
        if (!good)
            return {Verdict::Damaged,
                    {},
                    QStringLiteral("game %1 is not a whole record").arg(games.size() + 1)};
        // wholeIn has already held each value to a whole number within range, so these casts lose
        // nothing.
        g.wonRounds = static_cast<std::int32_t>(won);
        g.keyboardShare = static_cast<int>(share);
        g.level = static_cast<int>(level);
        games.append(g);
    }
    return {Verdict::Good, std::move(games), {}};
}

} // namespace game
