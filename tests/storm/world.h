// SPDX-License-Identifier: MIT
#pragma once

#include "game/game_state.h"
#include "scripted_runtime.h"
#include "ui/frm_graph.h"
#include "ui/frm_main.h"
#include "ui/frm_splash.h"

#include <array>
#include <functional>

namespace storm {

// The game state with a fence behind it. A write past the last RoundTimes entry
// lands in the state's own tail padding or in the fence; the storm watches both,
// so it sees such a write in a build without bounds checks too.
struct FencedState {
    game::GameState state;
    std::array<unsigned char, 32> fence{};
};

// One run of the program: its windows over a scripted runtime. The Submit, bit
// and tick handlers are wired again here, each around the same game handler, so
// that the rules of a single step can be checked before and after it.
class World {
  public:
    using Failure = std::function<void(const char* invariant)>;

    explicit World(Failure fail);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    testing::ScriptedRuntime rt;
    FencedState fenced;
    game::GameState& state = fenced.state;
    ui::FrmMain frmMain{state, rt};
    ui::FrmSplash frmSplash{state, rt, frmMain};
    ui::FrmGraph frmGraph{state};

    bool started = false;   // a round has started since the program began
    bool sinceReset = true; // no Start since the last reset
    int lastScore = 0;
    int codesChecked = 0;

    // Whether the bytes behind RoundTimes still hold what the fence was filled with.
    bool fenceIntact() const;

  private:
    void wireChecks();
    void checkCode(const QString& text);
    std::pair<unsigned char*, unsigned char*> behindRoundTimes() const;

    Failure m_fail;
    int m_resets = 0; // Play Again clicks, so a step's checks can tell a reset inside it
};

} // namespace storm
