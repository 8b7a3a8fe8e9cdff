// SPDX-License-Identifier: MIT
#include "board/rate_limiter.h"

namespace board {

RateLimiter::RateLimiter(int limit, Clock clock) : m_limit(limit), m_clock(std::move(clock)) {}

bool RateLimiter::allow(const QString& address)
{
    if (m_limit <= 0) return true;
    const std::int64_t now = m_clock();
    std::lock_guard lock(m_mutex);
    // Now and then forget addresses that have gone quiet, so that the table
    // stays as small as the last minute's traffic.
    if (now - m_lastSweep > kWindowMs) {
        for (auto it = m_recent.begin(); it != m_recent.end();)
            it = (it->empty() || now - it->back() >= kWindowMs) ? m_recent.erase(it) : ++it;
        m_lastSweep = now;
    }
    std::deque<std::int64_t>& times = m_recent[address];
    while (!times.empty() && now - times.front() >= kWindowMs)
        times.pop_front();
    if (static_cast<int>(times.size()) >= m_limit) return false;
    times.push_back(now);
    return true;
}

} // namespace board
