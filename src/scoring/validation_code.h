// SPDX-License-Identifier: MIT
#pragma once

#include "scoring/version.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

// The validation code without the game around it: the working text, its scramble
// and hexadecimal form, and the reading of a code back for the scoreboard's keeper.
// Qt Core only, so the keeper's tool links it without any window code.
namespace scoring {

// CodeBytes holds the working text in entries 1 to 100; entry 0 is never used.
inline constexpr int kMaxWorkingLength = 100;
inline constexpr int kLeadingDigits = 6;
inline constexpr int kTrailingDigits = 9;
inline constexpr int kMaxPlainLength = kMaxWorkingLength - kLeadingDigits - kTrailingDigits;
// The five fields of the plain text, as the game writes them.
struct PlainFields {
    QString score; // decimal digits
    QString time;  // "###0.###"
    QString version;
    QString date;  // may hold spaces
    QString share; // digits and "%"
};

// One byte per character: its Latin-1 code, or '?' for a character beyond it (a
// character outside the Basic Multilingual Plane counts once).
QByteArray singleByte(QStringView text);

// The record the code scrambles, "score time version date share" in single-byte
// codes, at most kMaxPlainLength bytes, so that the working text always fits
// CodeBytes. A date too long for the room left is cut at its end (and trailing
// blanks dropped); the other fields are never cut, unless they alone overflow,
// which no game can reach: then the text is cut at the end.
QByteArray recordText(const PlainFields& fields);

// The two XOR passes in place over the working text's codes c1 .. cL:
// position 1 becomes cL, 2 .. L-1 become ci ^ cL, L becomes cL ^ c1.
void scramble(std::span<std::uint8_t> codes);
// The inverse of scramble; a text of fewer than 2 bytes is left as it is.
void unscramble(std::span<std::uint8_t> codes);

// Two upper-case hexadecimal digits per byte, the high digit first.
QString hexBytes(std::span<const std::uint8_t> bytes);

enum class Verdict { Consistent, Malformed, Inconsistent };

// Why a code is refused: one value per check, each with a stable slug.
enum class Refusal {
    None,
    // Malformed: not of the form of a code.
    Empty,
    Separators,
    ClearScoreForm,
    ClearTimeForm,
    NoRecord,
    HexDigit,
    OddLength,
    Length,
    // Inconsistent: of that form, but no game of this version wrote it.
    PaddingNotDigits,
    LeadingRepeat,
    TrailingRepeat,
    FirstDigitZero,
    TrailingRepeatsLeading,
    ControlCharacter,
    Fields,
    RecordScoreForm,
    RecordTimeForm,
    ScoreMismatch,
    TimeMismatch,
    Version,
    DateForm,
    NoSuchDate,
    ShareForm,
    ScoreTooLow,
    TimeNotPositive,
    TooSlow,
};

// "bad-version", "too-slow", ...: what a program that reads the keeper's answer
// or stores a refusal keys on. Empty for None.
QLatin1StringView slug(Refusal refusal);
Verdict verdictOf(Refusal refusal);

inline constexpr int kMinScore = 90;
// Every won round ends before the computer's eighth tick, so a game's time is
// bounded by the delay schedule. The bound allows ticks late by 5 % of their delay
// (a tick held up by a long repaint restarts the timer's rhythm later) and 50 ms
// more per round: two single-precision clock readings late in the day are 7.8 ms
// apart at best, and each of the eight ticks may wait a few ms for a busy handler.
inline constexpr double kLateTicks = 0.05;
inline constexpr double kLatePerRound = 0.05;

// The longest total time, in seconds, a code for this score may claim.
double allowedTotalTime(std::int64_t score);

// What a code says, as far as it could be read.
struct Reading {
    QByteArray clearScore; // before the first "x"
    QByteArray clearTime;  // between the two "x"
    QByteArray working;    // the unscrambled working text
    PlainFields fields;
};

// The values of a consistent code, typed.
struct Record {
    int score = 0;
    double totalTime = 0;
    QString timeText; // as the code writes it, "###0.###"
    QString version;
    QDate played;
    int keyboardShare = 0; // per cent
};

struct Decoded {
    QByteArray code; // as cleaned (cleanCode), what a board stores
    Verdict verdict = Verdict::Malformed;
    Refusal refusal = Refusal::Empty;
    QString reason; // one line, empty when consistent; printable ASCII only
    Reading reading;
    Record record; // filled only when consistent
    bool ok() const { return verdict == Verdict::Consistent; }
};

// A code as pasted from a mail or typed: wrapped over lines (with a quoted-printable
// "=" at a line's end or not), quoted with "> ", blanks anywhere, hexadecimal digits
// of either case. What is left is the code in the game's own form (upper-case
// digits), in UTF-8, and whatever else was there for the reader to refuse. Every
// path a code comes in by (the keeper, the board's form, API, add and import) is
// read through this, so that a code has one verdict.
QByteArray cleanCode(QStringView pasted);
QByteArray cleanCode(QByteArrayView pastedUtf8);

// Reads a code back, after cleanCode, and judges whether this game could have written
// it. Safe on any input: linear time, no out of bounds.
Decoded decode(QByteArrayView code);
Decoded decode(QStringView code);

} // namespace scoring
