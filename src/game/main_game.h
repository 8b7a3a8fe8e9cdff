// SPDX-License-Identifier: MIT
#pragma once

#include "game/game_state.h"
#include "game/history.h"
#include "game/main_controls.h"
#include "platform/runtime.h"

namespace game {

// What the main window's handlers act on: the shared state, the window's
// controls and the runtime.
struct MainGame {
    GameState& state;
    MainControls& controls;
    platform::Runtime& runtime;
    QString scoreboardAddress;
    QString submitAddress;
    // Where a finished game is kept; none in a game that keeps no history.
    History* history = nullptr;
};

// The main window's load handler: width, version text, centring, Reset, ball stops.
void LoadMain(MainGame& game);
// Puts the game and the main window back into the state before the first round.
void Reset(MainGame& game);
void PlayAgain(MainGame& game);

void Start(MainGame& game);
// A click on the blue bit at position 1 (worth 128) to 8 (worth 1).
void ToggleBit(MainGame& game, int position);
void Submit(MainGame& game);

// The difficulty schedule, one step of Start.
void ApplyDifficulty(MainGame& game);
// One computer step: the Timer event of timer1.
void ComputerTick(MainGame& game);
// The KeyPress event of cmdSubmit.
void SubmitKeyPress(MainGame& game, int code);

// Ends the game: stops play, writes the summary and the validation code, and
// grows the window once it is not minimized.
void ShowScores(MainGame& game);
void BuildValidationCode(MainGame& game);

inline constexpr int kCollapsedHeight = 3105;
inline constexpr int kExpandedHeight = 6270;
inline constexpr int kMainWidth = 5130;
inline constexpr int kBallHome = 12;

} // namespace game
