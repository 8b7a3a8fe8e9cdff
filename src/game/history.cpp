// SPDX-License-Identifier: MIT
#include "game/history.h"

#include <QDir>

#include <cstdio>

namespace game {

// Keeps the player's games in memory and in a JSON file. load() fills m_games and settles
// m_writable, which keep() consults before writing. games() loads once and then answers from
// memory, while keep() loads each time.
History History::forPlayer()
{
    return History(platform::StateFile(platform::stateFolder(QStringLiteral("quillorn")) +
                                       QStringLiteral("/history.json")));
}

const QList<PlayedGame>& History::games()
{
    if (!m_loaded) load();
    return m_games;
}

void History::load()
{
    using Verdict = ParsedHistory::Verdict;
    // Set whatever the outcome, so that games() does not try a failed file again at each call.
    m_loaded = true;
    m_games.clear();
    m_writable = true;
    const platform::StateFile::Contents contents = m_file.read();
    QString refusal;
    switch (contents.status) {
    // No file yet: the list is empty and m_writable stays true, so the next keep() writes one.
    case platform::StateFile::Status::Missing: return;
    case platform::StateFile::Status::Unreadable:
        refusal = QStringLiteral("cannot be read (%1)").arg(contents.error);
        break;
    case platform::StateFile::Status::Read: {
        ParsedHistory parsed = parseHistory(contents.bytes);
        if (parsed.verdict == Verdict::Good) {
            m_games = std::move(parsed.games);
            return;
        }
        if (parsed.verdict == Verdict::Newer) {
            refusal = QStringLiteral("is %1").arg(parsed.reason);
            break;
        }
        const QString why = parsed.verdict == Verdict::Foreign
                                ? QStringLiteral("is not a Quillorn history")
                                : QStringLiteral("is damaged (%1)").arg(parsed.reason);
        // Moved, not removed: the player may still want what was in it.
        m_writable = !m_file.setAside(why).isEmpty();
        return;
    }
    }
    // Writing over a file this program cannot read would lose it.
    m_writable = false;
    // keep() loads for each game, so without this flag the same refusal would be printed again and
    // again.
    if (!m_refusalSaid)
        std::fprintf(stderr, "quillorn: %s %s; no game is kept in it\n",
                     qPrintable(QDir::toNativeSeparators(m_file.path())), qPrintable(refusal));
    m_refusalSaid = true;
}

bool History::keep(const PlayedGame& game)
{
    load();
    // Compared before the append, or the game would be measured against a best that includes
    // itself.
    const bool beaten = beatsBest(personalBest(m_games), game);
    m_games.append(game);
    // The game stays in m_games until the next load, and the player still hears of a new best.
    if (!m_writable) return beaten;
    const QString error = m_file.write(historyJson(m_games));
    if (!error.isEmpty())
        std::fprintf(stderr, "quillorn: cannot keep the game in %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(m_file.path())), qPrintable(error));
    return beaten;
}

} // namespace game
