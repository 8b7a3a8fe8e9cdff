// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

namespace platform {

// Window places are given in twips; 15 twips make one logical pixel.
inline constexpr int kTwipsPerPixel = 15;

// The outer size of a window is its client area plus a frame this wide and high
// in total. Window managers draw frames of their own, so the frame is added and
// taken off by arithmetic and the client area is what gets set.
inline constexpr int kFrameWidthTwips = 75;
inline constexpr int kFrameHeightTwips = 375;

inline int twipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

} // namespace platform
