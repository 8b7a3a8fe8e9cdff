// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

// The validation code as the game writes it, from the values it records. The game
// writes its codes with this; so can the keeper's and the scoreboard's tests.
namespace scoring {

// A real generator repeats a digit this often with probability 10^-99; a scripted
// one that repeats its last draw forever must not hang the game.
inline constexpr int kMaxDrawsPerDigit = 100;

struct CodeValues {
    std::int32_t score = 0;
    double totalTime = 0;
    QString version;
    QString date;          // as the runtime gave it
    int keyboardShare = 0; // per cent, see keyboardShare()
};

// The random digits around the record, each in the order it stands in the
// working text: leading holds positions 1 to 6, trailing the last nine.
struct Padding {
    QByteArray leading;
    QByteArray trailing;
};

struct WrittenCode {
    QByteArray working;   // the characters c1 .. cL before the scramble
    QByteArray scrambled; // CodeBytes(1) .. CodeBytes(L) after it
    QString text;         // score, "x", time, "x", hexadecimal
};

// floor(draw * 10), kept within 0 to 9 even for a draw outside [0, 1).
int digitFromDraw(float draw);

// A digit that differs from previous: drawn again while it equals previous. After
// kMaxDrawsPerDigit equal draws it is (previous + 1) % 10, which also differs, and
// is never 0 for the first digit of a code (previous 0).
int drawDigit(const std::function<float()>& draw, int previous);

// Six digits drawn and each put in front, then nine drawn and appended, every
// digit different from the one drawn before it (0 before the first).
Padding drawPadding(const std::function<float()>& draw);

// "###0.###": at least one digit before the point, at most three after it,
// trailing zeros and a bare point dropped.
QString timeText(double seconds);

// floor((keyboard / (keyboard + mouse)) * 100) in double, the division first.
// A sum of 0 gives 0.
int keyboardShare(std::int64_t keyToggles, std::int64_t mouseToggles);

WrittenCode writeCode(const CodeValues& values, const Padding& padding);
WrittenCode writeCode(const CodeValues& values, const std::function<float()>& draw);

} // namespace scoring
