// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace board {

struct SubmissionCounts;

// Counters for /metrics in Prometheus' text format. Each I/O thread counts in
// a shard of its own, so requests never share a cache line; a scrape adds
// the shards up.
class Metrics {
  public:
    // Upper bounds of the latency histogram, in seconds.
    static constexpr std::array<double, 10> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                     0.025,  0.05,  0.1,    0.5,   2.5};
    struct alignas(64) Shard {
        void count(int status, double seconds);
        std::array<std::atomic<std::uint64_t>, 600> statuses{};
        std::array<std::atomic<std::uint64_t>, kBuckets.size()> buckets{};
        std::atomic<std::uint64_t> requests{0};
        std::atomic<std::uint64_t> microseconds{0};
    };

    void add(const Shard* shard) { m_shards.push_back(shard); }
    QByteArray text(const SubmissionCounts& submissions, bool storeUp, int connections) const;

  private:
    std::vector<const Shard*> m_shards;
};

} // namespace board
