// SPDX-License-Identifier: MIT
#include "scoring/schedule.h"

#include <array>
#include <cmath>

namespace scoring {

namespace {

// From the last level on the delay only shrinks; it has settled well before this.
constexpr int kTableRounds = 256;

struct Table {
    std::array<int, kTableRounds> interval{};
    std::array<double, kTableRounds + 1> longest{}; // longest[n]: the first n rounds
};

const Table& table()
{
    static const Table t = [] {
        Table made;
        int interval = kStartInterval;
        for (int won = 0; won < kTableRounds; ++won) {
            if (startsLevel(won)) interval = kStartInterval;
            made.interval[won] = interval;
            made.longest[won + 1] = made.longest[won] + kTicksPerRound * interval / 1000.0;
            interval = nextInterval(interval);
        }
        return made;
    }();
    return t;
}

} // namespace

int nextInterval(int interval)
{
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return static_cast<int>(std::nearbyint(static_cast<double>(interval) * 0.95));
}

int roundInterval(std::int64_t won)
{
    if (won < 0) return kStartInterval;
    return won < kTableRounds ? table().interval[static_cast<std::size_t>(won)] : kSettledInterval;
}

double longestTotalTime(std::int64_t score)
{
    if (score <= 0) return 0.0;
    const Table& t = table();
    if (score <= kTableRounds) return t.longest[static_cast<std::size_t>(score)];
    return t.longest[kTableRounds] +
           static_cast<double>(score - kTableRounds) * kTicksPerRound * kSettledInterval / 1000.0;
}

} // namespace scoring
