// SPDX-License-Identifier: MIT
// Must not build: the board shares the code's rules with the game, nothing else.
#include "game/game_state.h"
