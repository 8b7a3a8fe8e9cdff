// SPDX-License-Identifier: MIT
#pragma once

#include "board/entry.h"

#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class QSqlDatabase;

namespace board {

// Where the scores live: an SQLite file, or a PostgreSQL database given as
// postgresql://user[:password]@host[:port]/name (?host=/socket/dir for a Unix
// socket). One thread owns the connection, since a Qt SQL connection belongs
// to the thread that opened it; callers on any thread wait for their answer.
// Writes that arrive together share one transaction, so a burst costs one
// commit (one sync to disk) instead of one each.
class Store {
  public:
    enum class Outcome { Added, Duplicate, Failed };
    struct AddResult {
        Outcome outcome = Outcome::Failed;
        std::int64_t id = 0;
        int rank = 0;
        QString error;
    };

    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // $XDG_STATE_HOME/quillorn/board.sqlite, or ~/.local/state/quillorn/board.sqlite.
    static QString defaultLocation();
    // The location as safe to print: a PostgreSQL password is left out.
    static QString displayName(const QString& location);

    // Creates the database and its tables on first use; false with a reason
    // when it cannot be opened or was made by a newer board.
    bool open(const QString& location, QString& error);

    // The code is the unique key: the same code twice gives Duplicate, decided
    // by the database itself. `received` is set here when left empty.
    AddResult add(Entry entry);
    QList<RankedEntry> top(int offset, int limit);
    int count();
    bool remove(std::int64_t id);
    // Changes whenever a write has been committed.
    std::uint64_t generation() const { return m_generation.load(std::memory_order_acquire); }

  private:
    struct Job {
        bool write = false;
        // False when the statement failed, which spoils the whole transaction.
        std::function<bool(QSqlDatabase&)> run;
        // Writes learn afterwards whether their transaction was committed.
        std::function<void(bool committed)> finish;
    };
    void submit(Job job);
    void work();
    void runBatch(QSqlDatabase& db, std::deque<Job>& batch);
    bool runWrites(QSqlDatabase& db, std::deque<Job>& batch);

    QString m_connection;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    bool m_open = false;
    std::atomic<std::uint64_t> m_generation{0};
    std::thread m_worker;
};

} // namespace board
