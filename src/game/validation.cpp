// The validation code a game of 90 or more won rounds ends with.
#include "game/main_game.h"

namespace game {

void BuildValidationCode(MainGame&)
{
}

} // namespace game
