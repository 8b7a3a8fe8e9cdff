// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// What the game tells the page it runs in, and asks of it, in a browser; on a
// desktop each of these does nothing.
namespace platform::page {

struct Addresses {
    QString scoreboard; // the top 50
    QString submit;     // the form that takes a code
};

// The board's own addresses, where the board serves the page (the page's
// origin); nothing elsewhere, the build's addresses standing.
std::optional<Addresses> boardAddresses();

// Between Start and the game over: the page asks before it is left.
void setPlaying(bool playing);

// A code worth sending: where the board serves the page, it offers a link to
// the board's form with the code filled in.
void offerCode(const QString& code);

// From the first window on: each window is kept whole inside the page, placed
// again when the page changes its size, and the page is told the size the
// windows need (a phone's page is then scaled down to show them whole). The
// graph opens beside the main window where there is room, and never over
// its code.
void keepWindowsInView();

} // namespace platform::page
