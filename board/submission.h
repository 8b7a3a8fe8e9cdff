// SPDX-License-Identifier: MIT
#pragma once

#include "board/entry.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>

namespace board {

// What the board asks of a code beyond "the game could have written it".
struct Limits {
    // Faster than this on average is not a person playing.
    double minSecondsPerRound = 0.25;
    // A code from a time zone ahead of the board's is dated up to a day later.
    int slackDays = 1;
};

// A refusal names its reason with a stable slug (for the API and the tests)
// and a sentence for the player.
struct Refusal {
    QString slug;
    QString message;
};

struct Judgement {
    bool accepted = false;
    Refusal refusal; // when not accepted
    Entry entry;     // when accepted: everything but id and received
};

// A display name: 1 to 24 characters after trimming, letters of any script,
// nothing that moves the cursor or turns the text around ("name-control"),
// and nothing that hides what it shows ("name-invalid"): a lone surrogate,
// a default-ignorable code point (zero-width space, Hangul filler), more than
// two marks on one letter, or no visible character at all. On success `name`
// holds the name as stored (trimmed, NFC).
bool checkName(QStringView raw, QString& name, Refusal& refusal);

// Bytes of a form field as text; each byte of an ill-formed UTF-8 sequence
// becomes a lone surrogate (U+DC80 to U+DCFF), which checkName refuses.
QString fromFormBytes(QByteArrayView bytes);

// The whole admission of one submission, short of the duplicate check, which
// only the database can make without a race. The code is cleaned as
// scoring::cleanCode does for every path a code comes in by.
Judgement judge(QStringView pastedCode, QStringView rawName, QDate today, const Limits& limits);

} // namespace board
