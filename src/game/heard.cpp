// SPDX-License-Identifier: MIT
#include "game/heard.h"

#include "game/rules.h"
#include "game/texts.h"
#include "platform/text.h"

namespace game::heard {

// Builds the translated sentences a screen reader is told, with each number written for the
// player's locale.
QString bitName(bool computers, int value)
{
    const QString shown = platform::plainText(value, playerLocale());
    return computers ? Texts::tr("Computer's bit %1").arg(shown)
                     : Texts::tr("Your bit %1").arg(shown);
}

QString bitToggled(int value, bool lit)
{
    const QString shown = platform::plainText(value, playerLocale());
    // On and off are two whole sentences, not one with a word put in, so a translation can order
    // and inflect each freely.
    return lit ? Texts::tr("Your bit %1 on").arg(shown) : Texts::tr("Your bit %1 off").arg(shown);
}

QString goal(int goal)
{
    return Texts::tr("Goal %1").arg(platform::plainText(goal, playerLocale()));
}

QString roundWon(float elapsed)
{
    return Texts::tr("Round won in %1.").arg(rules::secondsText(elapsed));
}

} // namespace game::heard
