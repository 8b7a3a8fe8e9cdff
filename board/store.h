// SPDX-License-Identifier: MIT
#pragma once

#include "board/connection.h"
#include "board/entry.h"
#include "board/health_watch.h"
#include "board/store_health.h"

#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

class QSqlDatabase;

namespace board {

// Where the scores live: an SQLite file, or a PostgreSQL database given as
// postgresql://user[:password]@host[:port]/name (?host=/socket/dir for a Unix
// socket). One thread owns the connection that writes, since a Qt SQL
// connection belongs to the thread that opened it; readers may have threads
// and connections of their own. Callers on any thread wait for their answer,
// or are called back on the reader.
// Writes that arrive together share one transaction, so a burst costs one
// commit (one sync to disk) instead of one each.
// Once watched, the same thread probes the database at most once a second
// (a read, and a write that is rolled back), reconnects to PostgreSQL with a
// backoff, and notices an SQLite file removed or replaced under it. How a
// connection opens and comes back is in connection.h, the probe in
// store_health.h; here are the queue, the batches and the statements.
class Store {
  public:
    enum class Outcome { Added, Duplicate, Failed };
    struct AddResult {
        Outcome outcome = Outcome::Failed;
        std::int64_t id = 0;
        int rank = 0;
        QString error;
    };
    // Entries in rank order with the total beside them, as of one moment.
    struct Page {
        bool ok = false;
        QList<RankedEntry> entries;
        std::int64_t total = 0;
        std::uint64_t changes = 0;
    };

    using Health = board::Health;

    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // $XDG_STATE_HOME/quillorn/board.sqlite, or ~/.local/state/quillorn/board.sqlite.
    static QString defaultLocation();
    // The location as safe to print: a PostgreSQL password is left out.
    static QString displayName(const QString& location);

    // Creates the database and its tables on first use; false with a reason
    // when it cannot be opened, was made by a newer board, or (SQLite) fails
    // its integrity check. `readers` connections of their own serve reads
    // beside the writer's.
    bool open(const QString& location, QString& error, int readers = 0);

    using Clock = std::chrono::steady_clock;
    // The game is the unique key (score, time, version, date and share): the
    // same game twice, whatever the padding of its code, gives Duplicate,
    // decided by the database itself. `received` is set here when left empty.
    // Not committed by `deadline`, it fails and is left out of its
    // transaction: a client told "failed" never finds it stored later.
    AddResult add(Entry entry, Clock::time_point deadline = Clock::time_point::max());
    // Every add still waiting fails now and is not stored (a stop that
    // cannot wait any longer).
    void abandonWaiting();
    // From the entry at `offset` (0: the best) on.
    Page page(std::int64_t offset, int limit);
    // The entries ranked after `key`, which need not be on the board still.
    Page pageAfter(const RankKey& key, int limit);
    // The same, without waiting: `done` runs on the reader that read it.
    void pageLater(std::int64_t offset, int limit, std::function<void(Page)> done);
    void pageAfterLater(const RankKey& key, int limit, std::function<void(Page)> done);
    bool remove(std::int64_t id);
    // Grows with every committed change to the entries, by any program on
    // the database; a duplicate refused changes nothing.
    std::uint64_t changes();
    // Starts the probes; `changed` hears of each change between healthy and
    // not, on the store's thread.
    void watchHealth(std::function<void(const Health&)> changed);
    bool healthy() const { return m_health.healthy(); }
    Health health() const { return m_health.get(); }

  private:
    // Who decides an add's fate: the writer, by claiming it just before its
    // commit, or its caller, by giving up on it first.
    enum class Claim { Waiting, Committing, Abandoned };
    struct Adding {
        Entry entry;
        AddResult result;
        std::atomic<Claim> claim{Claim::Waiting};
        std::promise<void> done;
    };
    struct Job {
        bool write = false;
        // An entry to add; the adds of one transaction share one INSERT.
        std::shared_ptr<Adding> adding;
        // Writes in one transaction run in this order, so that two writers
        // on one PostgreSQL lock the count rows in the same order.
        std::uint64_t order = ~std::uint64_t{0};
        // False when the statement failed, which spoils the whole transaction.
        std::function<bool(QSqlDatabase&)> run;
        // Writes learn afterwards whether their transaction was committed.
        std::function<void(bool committed)> finish;
    };
    void submit(Job job);
    // Runs `read` in one snapshot on a reader, or on the writer when none.
    void read(const std::function<void(QSqlDatabase&)>& read);
    void readLater(std::function<void(QSqlDatabase&)> read);
    void work();
    // On the store's thread.
    void checkHealth(QSqlDatabase& db);
    void runBatch(QSqlDatabase& db, std::deque<Job>& batch);
    bool runWrites(QSqlDatabase& db, std::deque<Job>& batch);
    bool insert(QSqlDatabase& db, const std::vector<Adding*>& adds);
    void openReader(const QString& location, const QString& name, std::promise<QString>& opened);
    // Keeps the write-ahead log of an SQLite file small (see store.cpp).
    void checkpoint(QSqlDatabase& db, bool closing);

    QString m_connection;
    QString m_location;
    bool m_postgres = false;
    FileIdentity m_file;
    bool m_watching = false;
    std::chrono::steady_clock::time_point m_nextProbe{};
    Reconnection m_reconnection;
    HealthState m_health;
    std::unique_ptr<HealthWatch> m_watch;
    // When the writer's current call began (Clock ticks), 0 while it waits.
    std::atomic<std::int64_t> m_busySince{0};
    std::atomic<std::int64_t> m_cutoff{0}; // adds waiting give up: abandonWaiting()
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_wakeReaders;
    std::deque<Job> m_jobs;
    std::deque<Job> m_reads;
    bool m_stopping = false;
    bool m_open = false;
    // Bumped when the writer has opened a lost connection again, so that
    // each reader opens its own again too.
    std::atomic<std::uint64_t> m_reconnects{0};
    std::thread m_worker;
    std::vector<std::thread> m_readers;
};

} // namespace board
