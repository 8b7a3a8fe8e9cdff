// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace board {

// The board's defaults and limits as its usage text and its manual page
// print them, each read from the struct or constant that holds it, so that
// neither says a figure of its own: "${name}" in `text` becomes the default
// of that name (threads, max-per-minute, listen, ...). An unknown name is
// left as it is. For a manual page (`roff`) a '-' in a value is written as
// roff's minus, as the page writes its own.
QString withDefaults(QString text, bool roff = false);

} // namespace board
