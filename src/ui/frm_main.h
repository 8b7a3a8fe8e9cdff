// SPDX-License-Identifier: MIT
#pragma once

#include "game/game_state.h"
#include "game/main_controls.h"
#include "game/main_game.h"
#include "platform/button.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/notice.h"
#include "platform/text_box.h"
#include "platform/timer.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace ui {

// The window the game is played in. Its controls exist from construction;
// load() runs the load handler, once, before the window is first shown.
class FrmMain {
  public:
    // A finished game is kept in history, when there is one.
    FrmMain(game::GameState& state, platform::Runtime& runtime, game::History* history = nullptr);
    FrmMain(const FrmMain&) = delete;
    FrmMain& operator=(const FrmMain&) = delete;
    ~FrmMain();

    void load();
    bool loaded() const { return m_loaded; }
    void show();
    // Makes the loaded, hidden window's native window and paints it once into a
    // scratch picture, so its pictures are rendered and its fonts loaded before
    // it is first shown.
    void prepare();

    platform::Form& form() { return m_form; }
    game::MainControls& controls() { return *m_controls; }
    game::MainGame& game() { return *m_game; }

    // The background tiles imgBack(0) to imgBack(5); touching one loads the window.
    platform::Image& imgBack(int index);
    platform::Button& cmdShowGraph() { return *m_cmdShowGraph; }
    platform::Button& cmdMinimize() { return *m_cmdMinimize; }
    void onShowGraph(std::function<void()> handler) { m_showGraph = std::move(handler); }

  private:
    void build();
    void buildWindow();
    void buildPictures();
    void buildLabels();
    void buildBitRows();
    void buildButtons();
    void buildTextBoxes();
    void arrange();
    void wire();
    // The page a browser shows the game in learns whether a game is on, and
    // the code it ended with.
    void tellPage();

    game::GameState& m_state;
    platform::Runtime& m_runtime;
    platform::Form m_form;
    bool m_loaded = false;
    bool m_started = false;     // Start was pressed in this game
    bool m_pagePlaying = false; // as the page was last told
    std::function<void()> m_showGraph;

    std::array<std::unique_ptr<platform::Image>, 6> m_imgBack;
    std::array<std::unique_ptr<platform::Button>, 8> m_cmdRed;
    std::array<std::unique_ptr<platform::Button>, 8> m_cmdBlue;
    std::unique_ptr<platform::Image> m_imgRed0, m_imgRed1, m_imgBlue0, m_imgBlue1, m_imgRedB,
        m_imgBlueB, m_imgRedBall, m_imgBitValues, m_image7, m_image8;
    std::unique_ptr<platform::Label> m_lblRedTotal, m_lblBlueTotal, m_lblGoal, m_lblDifficulty,
        m_lblDelay, m_lblProjected, m_lblSpeed, m_lblScore, m_label1, m_lblValidationCode,
        m_lblSubmit1, m_label2, m_label3, m_label4;
    std::unique_ptr<platform::TextBox> m_txtValidationCode, m_txtWWW, m_txtEmail;
    std::unique_ptr<platform::Button> m_cmdStart, m_cmdSubmit, m_cmdExit, m_cmdShowGraph,
        m_cmdPlayAgain, m_cmdMinimize, m_cmdBeep;
    std::unique_ptr<platform::Timer> m_timer1;
    std::unique_ptr<platform::Notice> m_reader;

    std::unique_ptr<game::MainControls> m_controls;
    std::unique_ptr<game::MainGame> m_game;
};

} // namespace ui
