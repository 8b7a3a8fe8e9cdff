// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The computer's delay per bit over a game: where it starts, how each won round
// shortens it, where a new level sets it back, and so how long a game can last.
namespace scoring {

inline constexpr int kStartInterval = 2000; // milliseconds per computer step
// The delay of a round at or past this many won rounds is always kSettledInterval.
inline constexpr int kSettledInterval = 10;
// Levels begin at these scores; from the last one on the delay is never set back.
inline constexpr int kLevelStep = 20;
inline constexpr int kLastLevelScore = 100;
// The computer completes the goal on its eighth tick.
inline constexpr int kTicksPerRound = 8;

// The delay after a won round: 95 %, rounded to nearest, ties to even. It settles
// at 10, since 9.5 rounds back up to 10.
int nextInterval(int interval);

// Whether the Start of a round at this score begins a level and sets the delay back.
constexpr bool startsLevel(std::int64_t score)
{
    return score > 0 && score <= kLastLevelScore && score % kLevelStep == 0;
}

// The delay in milliseconds of the round played after `won` won rounds.
int roundInterval(std::int64_t won);

// The longest a game of `score` won rounds can have taken, in seconds, had every
// round been answered just before the computer's eighth tick, ticks on time.
double longestTotalTime(std::int64_t score);

} // namespace scoring
