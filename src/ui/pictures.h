// SPDX-License-Identifier: MIT
#pragma once

#include "platform/picture.h"

// The game's own art. Each function returns the same picture on every call, so
// a picture keeps its identity wherever it is shown.
namespace ui::pictures {

// Bit faces, 27 x 32 pixel art of at most 16 colours.
platform::Picture redBit0();   // yellow 0 on red
platform::Picture redBit1();   // yellow 1 on red
platform::Picture blueBit0();  // yellow 0 on blue
platform::Picture blueBit1();  // yellow 1 on blue
platform::Picture redPlain();  // plain red face
platform::Picture bluePlain(); // plain blue face

platform::Picture redBall();    // 26 x 26, transparent ground
platform::Picture bitValues();  // 236 x 10, white 128 ... 1 on a transparent ground
platform::Picture redPanel();   // 56 x 38, bevelled frame behind the computer's sum
platform::Picture bluePanel();  // 56 x 38, bevelled frame behind the player's sum
platform::Picture background(); // 200 x 200, dark blue and violet swirls; tiles seamlessly
platform::Picture icon();       // 32 x 32
platform::Picture title();      // 390 x 127, the name in large three-dimensional letters

} // namespace ui::pictures
