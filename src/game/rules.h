// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

// The arithmetic of the game, as pure functions of plain values.
namespace game::rules {

inline constexpr float kLatestStart = 86380.0f; // 23:59:40
inline constexpr int kLastUnclickScore = 79;    // a lit bit can be unlit below 80
inline constexpr int kVanishingGoalScore = 20;  // from here the goal hides on later ticks

// A goal from one random draw in [0, 1): floor(draw * 255 + 1) in double, 1 to 255.
std::uint8_t goalFromDraw(float draw);

// The value of the blue or red bit at position 1 (128) to 8 (1).
constexpr int bitValue(int position) { return 1 << (8 - position); }

// Whether the computer lights the bit worth value: while the sum stays within the goal.
// The bound is signed, so a goal below 127 leaves the 128 bit dark.
constexpr bool computerLights(int goal, int redSum, int value)
{
    return redSum < goal - (value - 1);
}

// The largest of 121 ... 180 whose threshold still lies above the average,
// or 0 when the average reaches the first threshold.
int projectedScore(double average);
QString projectedText(double average);

// "Score: 5, Now playing round: 6"
QString roundCaption(std::int32_t score);
// "Computer Delay:  1.9 seconds"
QString delayText(int intervalMs);
// "Last: 2.500 , SPR: 2.500"
QString speedText(float elapsed, double average);

// "2.5 seconds", "1 second": a time as the summary and the reader say it.
QString secondsText(double seconds);

// "You won 95 rounds in 300.5 seconds. 3.163 seconds per round."
QString summaryText(std::int32_t score, double totalTime);

} // namespace game::rules
