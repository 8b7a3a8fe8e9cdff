// SPDX-License-Identifier: MIT
#include "board/rate_limiter.h"

#include <algorithm>

namespace board {

// Refuses submissions beyond a limit per address in a sliding window. A hash keeps each address's
// accepted times and a list orders addresses by their last call. Both change together under the
// mutex, so each list node has its hash entry.
RateLimiter::RateLimiter(int limit, Clock clock, std::size_t capacity)
    : m_limit(limit), m_clock(std::move(clock)), m_capacity(std::max<std::size_t>(capacity, 1))
{}

bool RateLimiter::allow(const QString& address)
{
    if (m_limit <= 0) return true;
    const std::int64_t now = m_clock();
    std::lock_guard lock(m_mutex);
    // Addresses quiet for a whole minute have nothing left to count.
    while (!m_order.empty()) {
        const auto oldest = m_recent.find(m_order.front());
        if (!oldest->times.empty() && now - oldest->times.back() < kWindowMs) break;
        m_recent.erase(oldest);
        m_order.pop_front();
    }
    auto it = m_recent.find(address);
    if (it == m_recent.end()) {
        if (m_recent.size() >= qsizetype(m_capacity)) {
            m_recent.remove(m_order.front());
            m_order.pop_front();
        }
        m_order.push_back(address);
        it = m_recent.insert(address, {{}, std::prev(m_order.end())});
    } else {
        // Splicing relinks the node without copying it, so `place` stays valid; refused calls move
        // the address too.
        m_order.splice(m_order.end(), m_order, it->place);
    }
    std::vector<std::int64_t>& times = it->times;
    times.erase(times.begin(), std::find_if(times.begin(), times.end(),
                                            [now](std::int64_t t) { return now - t < kWindowMs; }));
    // A refusal is not recorded: with limit 2 and entries at 0 and 10000 ms, 59999 is refused and
    // 60000 passes.
    if (static_cast<int>(times.size()) >= m_limit) return false;
    times.push_back(now);
    return true;
}

std::size_t RateLimiter::size() const
{
    std::lock_guard lock(m_mutex);
    return std::size_t(m_recent.size());
}

} // namespace board
