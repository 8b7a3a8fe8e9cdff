// SPDX-License-Identifier: MIT
#pragma once

#include "game/game_state.h"
#include "game/history.h"
#include "platform/button.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/runtime.h"

#include <array>
#include <functional>
#include <memory>

namespace ui {

class FrmMain;

// The first window: the title, the default keys, Begin, and key remapping.
// It loads the main window, hidden, so that window is ready to show: right after
// its own first paint, so the title comes up as fast as a bare window, and in
// any case before the player's first input is handled, so nothing the player
// can see or do meets the main window unloaded.
class FrmSplash {
  public:
    // The main window, built on its first call.
    using MainWindow = std::function<FrmMain&()>;

    // The player's best shows from history, when there is one and it holds a game.
    FrmSplash(game::GameState& state, platform::Runtime& runtime, MainWindow frmMain,
              game::History* history = nullptr);
    FrmSplash(game::GameState& state, platform::Runtime& runtime, FrmMain& frmMain,
              game::History* history = nullptr);
    FrmSplash(const FrmSplash&) = delete;
    FrmSplash& operator=(const FrmSplash&) = delete;
    ~FrmSplash();

    void load();
    // Shown centred on the screen the first time.
    void show();

    platform::Form& form() { return m_form; }
    platform::Button& cmdBegin() { return *m_cmdBegin; }
    platform::Label& lblPressR() { return *m_lblPressR; }
    platform::Label& lblDefault() { return *m_lblDefault; }
    platform::Label& lblBest() { return *m_lblBest; }

  private:
    void build();
    // The part of the load that touches the main window, and so loads it.
    void loadMainWindow();
    void beginKeyPress(int code);
    void formKeyPress(int code);
    void begin();

    game::GameState& m_state;
    platform::Runtime& m_runtime;
    MainWindow m_frmMain;
    game::History* m_history;
    platform::Form m_form;
    bool m_loaded = false;
    bool m_mainLoaded = false;
    bool m_shownOnce = false;

    std::array<std::unique_ptr<platform::Image>, 6> m_imgBlueBack;
    std::unique_ptr<platform::Image> m_image1;
    std::unique_ptr<platform::Label> m_lblPressR, m_lblDefault, m_lblBest;
    std::unique_ptr<platform::Button> m_cmdBegin;
};

} // namespace ui
