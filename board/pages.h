// SPDX-License-Identifier: MIT
#pragma once

#include "board/entry.h"
#include "board/submission.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The board's HTML, built from escaped text only: whatever a player typed is
// shown as text, never as markup.
namespace board::pages {

// With `playLink`, a link to the game the board serves at /play/.
QByteArray top(const QList<RankedEntry>& entries, int total, bool playLink = false);
// `code` filled in, as a link from the game brings it.
QByteArray submitForm(const QString& code = {});
QByteArray accepted(int rank, const Entry& entry);
// The form again, filled in as sent, with the reason above it.
QByteArray refused(const Refusal& refusal, const QString& code, const QString& name);
QByteArray notFound();
// While the database cannot be read or written.
QByteArray unavailable();
QByteArray styleSheet();

} // namespace board::pages
