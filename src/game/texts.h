// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>

namespace game {

// The game's texts in the player's language: tr() looks each one up in the
// catalogue the program loaded, and gives the English text back without one.
// The validation code is no text of this kind: it never changes with the language.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(game)
};

} // namespace game
