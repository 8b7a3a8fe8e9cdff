// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

namespace board {

// At most `limit` submissions from one address in any minute. The clock is
// given in milliseconds, so tests decide the time. The table holds at most
// `capacity` addresses: a flood of new ones pushes out those heard from
// longest ago, so its memory stays bounded whatever clients send.
class RateLimiter {
  public:
    using Clock = std::function<std::int64_t()>;
    static constexpr std::int64_t kWindowMs = 60'000;
    static constexpr std::size_t kCapacity = 16'384;

    // A limit of 0 lets everything through.
    RateLimiter(int limit, Clock clock, std::size_t capacity = kCapacity);
    // True when the submission may go on; it is then counted.
    bool allow(const QString& address);
    std::size_t size() const;

  private:
    struct Recent {
        std::vector<std::int64_t> times; // oldest first, at most `limit`
        std::list<QString>::iterator place;
    };
    int m_limit;
    Clock m_clock;
    std::size_t m_capacity;
    mutable std::mutex m_mutex;
    QHash<QString, Recent> m_recent;
    std::list<QString> m_order; // heard from longest ago first
};

} // namespace board
