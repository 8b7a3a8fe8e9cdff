// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace game {

// The one record all three windows share. Field types are those the rules fix;
// where a value could leave its range, the handler that writes it decides what
// happens, so no arithmetic here is ever undefined.
struct GameState {
    std::int16_t RedSum = 0;
    std::int16_t BlueSum = 0;
    std::uint8_t Goal = 0;
    std::int32_t Score = 0;
    std::uint8_t RedStep = 0;
    std::array<std::uint8_t, 101> CodeBytes{};
    QString VersionText;
    std::array<std::uint8_t, 10> BallStops{};
    std::int32_t KeyToggles = 0;
    std::int16_t MouseToggles = 0;
    float RoundStart = 0;
    float RoundEnd = 0;
    double TotalTime = 0;
    std::array<std::uint8_t, 9> KeyMap{};
    std::array<float, 201> RoundTimes{};
};

// Entries 0 to 200: the time of the round played after that many wins.
inline constexpr int kRoundTimesKept = 201;

} // namespace game
