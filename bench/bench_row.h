// SPDX-License-Identifier: MIT
#pragma once

// The benchmarks' common output: one ROW line per figure, gathered by
// run_bench.sh into the one table. A target reads "ratio 1.15" (the figure's
// median at most 1.15 times its baseline's), "plus 0.5" (at most the baseline
// plus 0.5 in the figure's unit) or "max 1" (at most 1 in its unit, whatever
// the baseline).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace bench {

inline double quantile(std::vector<double> values, double q)
{
    if (values.empty()) return std::nan("");
    std::sort(values.begin(), values.end());
    // Nearest rank: p99 of a short run is its worst sample, never below it.
    const auto rank = static_cast<std::size_t>(std::ceil(q * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

inline double median(std::vector<double> values)
{
    if (values.empty()) return std::nan("");
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A figure as a median with its interquartile range; a single reading (a p99,
// a median computed elsewhere) has no range.
struct Spread {
    double median = std::nan("");
    double q1 = std::nan("");
    double q3 = std::nan("");

    static Spread of(const std::vector<double>& values)
    {
        return {bench::median(values), quantile(values, 0.25), quantile(values, 0.75)};
    }
    static Spread single(double value) { return {value, std::nan(""), std::nan("")}; }
};

// baseline names what the figure is compared with.
inline void printRow(const char* figure, const Spread& value, const Spread& base, const char* unit,
                     const char* target, int samples, const char* baseline)
{
    std::printf("ROW\t%s\t%.4g\t%.4g\t%.4g\t%.4g\t%.4g\t%.4g\t%s\t%s\t%d\t%s\n", figure,
                value.median, value.q1, value.q3, base.median, base.q1, base.q3, unit, target,
                samples, baseline);
    std::fflush(stdout);
}

} // namespace bench
