// SPDX-License-Identifier: MIT
#pragma once

class QKeyEvent;

namespace platform {

// The character code a key press carries, 1 to 255, as the rules compare it.
// 0 when the key types no character (a modifier, an arrow) or one that does not
// fit one byte: such a key raises no key-press at all.
int keyCode(const QKeyEvent& event);

} // namespace platform
