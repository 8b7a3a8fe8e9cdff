// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QLocale>

namespace game {

// The game's texts in the player's language: tr() looks each one up in the
// catalogue the program loaded, and gives the English text back without one.
// The validation code is no text of this kind: it never changes with the language.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(game)
};

// The locale the numbers a player reads and hears are written in: the
// player's own (Qt's default locale), digits and decimal separator alike.
inline QLocale playerLocale() { return QLocale(); }

} // namespace game
