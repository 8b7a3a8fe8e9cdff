// SPDX-License-Identifier: MIT
#pragma once

#include "game/personal_best.h"
#include "game/played_game.h"
#include "platform/state_file.h"

#include <QList>

#include <optional>

namespace game {

// The player's games, kept in a file of the state folder from game to game.
// A file that is damaged or not a history is set aside, and a new one begins;
// one that a newer program wrote is left alone and nothing is kept this run.
class History {
  public:
    explicit History(platform::StateFile file) : m_file(std::move(file)) {}
    // history.json in the player's state folder.
    static History forPlayer();

    const platform::StateFile& file() const { return m_file; }
    // Oldest first, as read on the first call.
    const QList<PlayedGame>& games();
    std::optional<PersonalBest> best() { return personalBest(games()); }

    // Reads the file again (another instance may have added to it), adds the
    // game and writes it back; returns whether the game beat a best kept before.
    bool keep(const PlayedGame& game);

  private:
    void load();

    platform::StateFile m_file;
    bool m_loaded = false;
    bool m_writable = true;
    bool m_refusalSaid = false;
    QList<PlayedGame> m_games;
};

} // namespace game
