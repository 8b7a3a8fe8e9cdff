// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

class QSqlDatabase;

namespace board {

// Whether the database can be read and written.
struct Health {
    bool ok = true;
    QString reason; // why not, naming the database
};

// The SQLite file as opened, by its device and inode: one removed or
// replaced under a running board is gone or another file, and a commit into
// it would be lost.
class FileIdentity {
  public:
    // None: PostgreSQL, or a file that could not be looked at.
    FileIdentity() = default;
    // The file at `path` as it is now.
    explicit FileIdentity(const QString& path);
    // Empty while `path` is still the file this was taken of; else what
    // became of it.
    QString problem(const QString& path) const;

  private:
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};

// One look at the database on `db`: the file still the one opened, a read,
// and a write that changes nothing and is rolled back.
Health probe(QSqlDatabase& db, const QString& location, const FileIdentity& file);

// Free space below which an SQLite file's file system counts as full: a
// batch of commits needs room in the log before the checkpoint gives it back.
constexpr std::uint64_t kLeastFreeBytes = 1024 * 1024;
// Empty while the file system that holds `path` has room; else why not.
QString spaceProblem(const QString& path);

// The health as last found, for any thread to read; whoever watches hears
// of each change between healthy and not, on the thread that found it.
// Several lookouts report on their own: the writer's probe of its own
// connection, the probe on a connection apart, a call that does not come
// back, the free space. The database is healthy when none of them objects.
class HealthState {
  public:
    enum Source { Writer, Probe, Stall, Space, Sources };
    bool healthy() const { return m_healthy.load(std::memory_order_acquire); }
    Health get() const;
    void set(Source source, Health health);
    void watch(std::function<void(const Health&)> changed) { m_changed = std::move(changed); }

  private:
    std::atomic<bool> m_healthy{true};
    mutable std::mutex m_mutex;
    Health m_health;
    Health m_sources[Sources];
    std::function<void(const Health&)> m_changed;
};

} // namespace board
