// SPDX-License-Identifier: MIT
#pragma once

#include "game/game_state.h"
#include "platform/runtime.h"
#include "ui/frm_graph.h"
#include "ui/frm_main.h"
#include "ui/frm_splash.h"

#include <optional>

namespace ui {

// The program's three windows, made in the order the player meets them: the
// title first; the main window on its first touch, which the title makes once
// it has been painted (and before it handles any input); the graph's window on
// its first show.
class Windows {
  public:
    Windows(game::GameState& state, platform::Runtime& runtime, game::History* history = nullptr);
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    // Loads and shows the title window.
    void start();

    FrmSplash& frmSplash() { return m_frmSplash; }
    // Built on the first call; loading it is the caller's touch.
    FrmMain& frmMain();
    bool frmMainBuilt() const { return m_frmMain.has_value(); }
    FrmGraph& frmGraph() { return m_frmGraph; }

  private:
    game::GameState& m_state;
    platform::Runtime& m_runtime;
    game::History* m_history;
    std::optional<FrmMain> m_frmMain;
    FrmGraph m_frmGraph;
    FrmSplash m_frmSplash;
};

} // namespace ui
