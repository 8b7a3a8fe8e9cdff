// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace platform {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};

enum class Align { Left, Center, Right };

// How a control looks, as a window's control table gives it. Every font is Arial.
struct Look {
    std::optional<Rgb> foreground;
    std::optional<Rgb> background;
    double points = 8.25;
    bool bold = false;
    Align align = Align::Left;
    bool wordWrap = false;
    // An opaque label fills its rectangle with its background; a transparent
    // one lets what lies beneath show through.
    bool opaque = false;
    QString toolTip;
};

} // namespace platform
