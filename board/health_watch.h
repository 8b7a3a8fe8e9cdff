// SPDX-License-Identifier: MIT
#pragma once

#include "board/store_health.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace board {

// Looks at the database from a thread and a connection of its own, apart
// from the writer: a writer stuck in a call that never comes back (a
// PostgreSQL server stopped, a file system that hangs) cannot report itself.
// Twice a second it probes; a probe or a write unanswered for a second or
// more turns the health, as does a full file system under an SQLite file.
class HealthWatch {
  public:
    using Clock = std::chrono::steady_clock;
    // `writerBusySince`: when the writer began its current call, in
    // nanoseconds of Clock, or 0 while it waits for work.
    HealthWatch(const QString& location, const FileIdentity& file, HealthState& state,
                const std::atomic<std::int64_t>& writerBusySince);
    ~HealthWatch();
    HealthWatch(const HealthWatch&) = delete;
    HealthWatch& operator=(const HealthWatch&) = delete;

  private:
    struct Probing;
    void monitor();

    QString m_location;
    bool m_postgres;
    HealthState& m_state;
    const std::atomic<std::int64_t>& m_writerBusySince;
    std::shared_ptr<Probing> m_probing;
    std::thread m_prober;
    std::thread m_monitor;
};

} // namespace board
