// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace board {

// At most `limit` submissions from one address in any minute. The clock is
// given in milliseconds, so tests decide the time.
class RateLimiter {
  public:
    using Clock = std::function<std::int64_t()>;
    static constexpr std::int64_t kWindowMs = 60'000;

    // A limit of 0 lets everything through.
    RateLimiter(int limit, Clock clock);
    // True when the submission may go on; it is then counted.
    bool allow(const QString& address);

  private:
    int m_limit;
    Clock m_clock;
    std::mutex m_mutex;
    QHash<QString, std::deque<std::int64_t>> m_recent;
    std::int64_t m_lastSweep = 0;
};

} // namespace board
