// SPDX-License-Identifier: MIT
#include "board/store.h"

#include "board/ranking.h"
#include "board/schema.h"
#include "board/statement.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sys/stat.h>

#include <algorithm>
#include <future>
#include <mutex>

namespace board {

namespace {

// At most this many writes share one transaction.
constexpr std::size_t kMaxBatch = 512;

// An add being committed when its caller's time is up: the commit's answer
// is waited for this much longer, in case it comes.
constexpr auto kCommitGrace = std::chrono::milliseconds(500);
// How often a waiting add looks whether the board is stopping.
constexpr auto kWaitSlice = std::chrono::milliseconds(100);

// Readers always at work keep SQLite's own checkpoints (at 4 MiB) from
// starting the log over, so it would grow without end: past twice that the
// writer waits for the readers of the log's old end (moments) and truncates
// it. With journal_size_limit as a second line, it stays below 64 MiB.
constexpr qint64 kCheckpointAt = 8 * 1024 * 1024;

// The count rows an entry's insert locks, as one number to sort by.
std::uint64_t lockOrder(const Entry& e)
{
    // The score fills the bits from 40 up and whole seconds the ones below: score 3 at 65432 ms
    // gives 3 * 2^40 + 65. Scores therefore sort first and seconds only within a score, and a
    // negative time counts as 0.
    return (static_cast<std::uint64_t>(e.score) << 40) |
           static_cast<std::uint64_t>(std::max<std::int64_t>(0, e.timeMs / 1000));
}

} // namespace

// Qt keeps connections by name for the whole process; the object's address keeps two stores apart.
Store::Store()
    : m_connection(QStringLiteral("board-store-%1").arg(reinterpret_cast<quintptr>(this)))
{
    // Started in the body, when all members exist, since work() takes the mutex and waits at once.
    m_worker = std::thread([this] { work(); });
}

Store::~Store()
{
    // The writer's connection goes last, so that its checkpoint finds the
    // log no one else reads and leaves the file whole on its own.
    m_watch.reset();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // A reader leaves its loop only when the queue is empty, so reads already queued are still
    // answered before the joins return.
    m_wakeReaders.notify_all();
    for (std::thread& reader : m_readers)
        reader.join();
    m_wake.notify_all();
    m_worker.join();
}

QString Store::defaultLocation()
{
    // A relative path counts as unset. With /var/state the file lies below that directory, without
    // it below .local/state in the home directory.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quillorn/board.sqlite");
}

QString Store::displayName(const QString& location) { return board::displayName(location); }

void Store::submit(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    // One notice is enough, as the writer's thread is the only one that waits on m_wake.
    m_wake.notify_one();
}

bool Store::open(const QString& location, QString& error, int readers)
{
    std::promise<QString> done;
    m_postgres = isPostgres(location);
    m_location = location;
    // Opened on the writer's thread, because a Qt connection may be used only by the thread that
    // made it. The references captured stay good because this call waits for the promise.
    submit({.run = [&](QSqlDatabase& db) {
        QString problem;
        bool ok = openConnection(db, m_connection, location, true, problem);
        // Taken right after opening, so that runWrites() and the health checks can tell when the
        // path no longer leads to this file.
        if (ok && !m_postgres) m_file = FileIdentity(db.databaseName());
        if (ok) ok = schema::prepare(db, problem);
        // An empty text means success to the caller, so a failure without one has to be given
        // some.
        if (!ok && problem.isEmpty()) problem = QStringLiteral("unknown error");
        problem = oneLine(problem);
        done.set_value(problem);
        return true;
    }});
    error = done.get_future().get();
    m_open = error.isEmpty();
    // Readers start only after the writer has prepared the schema, one at a time, and the first
    // that fails ends the loop and makes open() fail.
    for (int i = 0; m_open && i < readers; ++i) {
        std::promise<QString> opened;
        const QString name = QStringLiteral("%1-reader-%2").arg(m_connection).arg(i);
        m_readers.emplace_back(
            [this, location, name, &opened] { openReader(location, name, opened); });
        error = oneLine(opened.get_future().get());
        m_open = error.isEmpty();
    }
    return m_open;
}

void Store::openReader(const QString& location, const QString& name, std::promise<QString>& opened)
{
    {
        // The inner block ends before removeDatabase() at the bottom, as Qt wants no copy of the
        // connection left when its name is removed.
        QSqlDatabase db;
        QString problem;
        const bool ok = openConnection(db, name, location, false, problem);
        opened.set_value(problem);
        // Noted once the connection is open: only a reconnection after this point makes it stale.
        std::uint64_t reconnects = m_reconnects.load(std::memory_order_acquire);
        while (ok) {
            Job job;
            {
                std::unique_lock lock(m_mutex);
                m_wakeReaders.wait(lock, [this] { return m_stopping || !m_reads.empty(); });
                // The wait ends with an empty queue only when the store is stopping, so nothing
                // queued is left behind.
                if (m_reads.empty()) break;
                job = std::move(m_reads.front());
                m_reads.pop_front();
            }
            // The writer found PostgreSQL lost and back: this connection
            // was lost with it.
            if (const std::uint64_t now = m_reconnects.load(std::memory_order_acquire);
                now != reconnects) {
                reconnects = now;
                reopenConnection(db);
            }
            job.run(db);
        }
        // Freeing a prepared statement may need its connection, so they go before it closes.
        Statement::forgetAll();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Blocks until the read has run, which is why the references captured here stay good. Not to be
// called from within a job: it could wait for the very thread it is holding up.
void Store::read(const std::function<void(QSqlDatabase&)>& read)
{
    std::promise<void> done;
    readLater([&](QSqlDatabase& db) {
        read(db);
        done.set_value();
    });
    done.get_future().get();
}

void Store::readLater(std::function<void(QSqlDatabase&)> read)
{
    Job job{.run = [this, read = std::move(read)](QSqlDatabase& db) {
        // One snapshot, so that a page and its total agree.
        // A reader whose connection could not be opened again reads nothing.
        const bool snapshot = db.isOpen() && db.transaction();
        // PostgreSQL would otherwise give each statement a snapshot of its own. It accepts this
        // only before the transaction's first query, so it has to come ahead of the read.
        if (snapshot && m_postgres)
            QSqlQuery(db).exec(
                QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
        // Called even without a snapshot or an open connection: read() and the later callbacks
        // wait for this call, and their queries then simply fail.
        read(db);
        if (snapshot && db.isOpen()) db.commit();
        return true;
    }};
    // Without readers the writer's thread does the reading, in its turn among the writes. The list
    // is looked at without the lock because only open() adds to it.
    if (m_readers.empty()) {
        submit(std::move(job));
    } else {
        {
            std::lock_guard lock(m_mutex);
            m_reads.push_back(std::move(job));
        }
        m_wakeReaders.notify_one();
    }
}

Store::AddResult Store::add(Entry entry, Clock::time_point deadline)
{
    if (!entry.received.isValid()) entry.received = QDateTime::currentDateTimeUtc();
    // Shared with the job, since add() may give up and return while the writer still works on it.
    auto adding = std::make_shared<Adding>();
    adding->entry = std::move(entry);
    std::future<void> finished = adding->done.get_future();
    submit({.write = true,
            .adding = adding,
            .order = lockOrder(adding->entry),
            .finish = [adding](bool committed) {
                // Added stands only if the transaction was committed, and a failure always carries
                // a text; Duplicate is left as it is.
                AddResult& result = adding->result;
                if (!committed && result.outcome == Outcome::Added) {
                    result.outcome = Outcome::Failed;
                    result.error = QStringLiteral("the transaction was not committed");
                } else if (result.outcome == Outcome::Failed && result.error.isEmpty()) {
                    result.error = QStringLiteral("the transaction was not committed");
                }
                // Last, because the waiting caller reads the result as soon as this is set.
                adding->done.set_value();
            }});
    for (;;) {
        const auto now = Clock::now();
        const bool stopping = m_cutoff.load() != 0;
        // The caller and the writer race for the claim. If Waiting still stands, the caller takes
        // it and the writer will drop the entry. If the writer was first, the commit is under way
        // and only its answer can tell what became of it.
        if (stopping || now >= deadline) {
            Claim waiting = Claim::Waiting;
            if (adding->claim.compare_exchange_strong(waiting, Claim::Abandoned))
                return {.error = stopping ? QStringLiteral("the board is stopping")
                                          : QStringLiteral("the database did not answer in time")};
            if (finished.wait_for(kCommitGrace) == std::future_status::ready) break;
            // The outcome is open here: the entry may still turn out to be stored.
            return {.error = QStringLiteral("the database did not confirm the commit in time")};
        }
        // Waits in slices, because m_cutoff wakes no one: with 250 ms left it waits about 100, 100
        // and 50.
        if (finished.wait_until(std::min(deadline, now + kWaitSlice)) == std::future_status::ready)
            break;
    }
    return adding->result;
}

// Only sets the flag; a waiting add() sees it at its next slice.
void Store::abandonWaiting() { m_cutoff.store(1); }

bool Store::insert(QSqlDatabase& db, const std::vector<Adding*>& adds)
{
    // The unique game decides: a second copy inserts nothing, whether it
    // was there before or comes earlier in the same statement.
    constexpr std::size_t kRows = 64;
    // 130 adds go as 64, 64 and 2. The statement's text depends only on the number of rows, so
    // there are at most 64 texts to prepare on a connection.
    for (std::size_t first = 0; first < adds.size(); first += kRows) {
        const std::size_t rows = std::min(kRows, adds.size() - first);
        QStringList values;
        for (std::size_t i = 0; i < rows; ++i)
            values << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)");
        QVariantList bound;
        for (std::size_t i = first; i < first + rows; ++i) {
            Adding* a = adds[i];
            const Entry& e = a->entry;
            // Taken for a duplicate until the insert returns its code. This also wipes what an
            // earlier, rolled back attempt left in the result.
            a->result = {.outcome = Outcome::Duplicate};
            bound << e.code << e.name << e.score << QVariant::fromValue<qint64>(e.timeMs)
                  << e.timeText << e.version << e.played.toString(Qt::ISODate) << e.keyboard
                  << e.received.toUTC().toString(Qt::ISODateWithMs);
        }
        Statement q(db,
                    QStringLiteral("INSERT INTO scores (code, name, score, time_ms, time_text,"
                                   " version, played, keyboard, received) VALUES %1"
                                   " ON CONFLICT DO NOTHING RETURNING id, code")
                        .arg(values.join(QStringLiteral(", "))),
                    bound);
        // Of a code twice, the first is the one inserted; of a game twice in
        // two codes, only the first's code comes back.
        QHash<QString, Adding*> byCode;
        // Runs from last to first because insert() replaces: of two adds with one code, the
        // earlier is left in the table.
        for (std::size_t i = first + rows; i-- > first;)
            byCode.insert(adds[i]->entry.code, adds[i]);
        if (!q.ok()) {
            for (std::size_t i = first; i < first + rows; ++i)
                adds[i]->result = {.error = q.error()};
            return false;
        }
        // Only rows really inserted come back; adds not named here remain duplicates.
        while (q.next()) {
            Adding* a = byCode.value(q.value(1).toString());
            if (!a) continue;
            a->result.id = q.value(0).toLongLong();
            a->result.outcome = Outcome::Added;
        }
    }
    // Ranks as of this transaction, the batch's own entries counted.
    std::vector<Adding*> added;
    // Kept in step with added: keys[i] belongs to added[i], which the loop below relies on to hand
    // out the ranks.
    QList<RankKey> keys;
    for (Adding* a : adds) {
        if (a->result.outcome != Outcome::Added) continue;
        added.push_back(a);
        keys.append({a->entry.score, a->entry.timeMs, a->result.id});
    }
    for (qsizetype first = 0; first < keys.size(); first += qsizetype(kRows)) {
        const QList<std::int64_t> before = ranking::before(db, keys.mid(first, qsizetype(kRows)));
        for (qsizetype i = 0; i < before.size(); ++i) {
            Adding* a = added[std::size_t(first + i)];
            // A negative count is a failed one. Returning false undoes the whole transaction,
            // inserts included.
            if (before[i] < 0) {
                a->result = {.error = QStringLiteral("the rank could not be counted")};
                return false;
            }
            // The number of entries ahead, plus one: with none ahead the rank is 1.
            a->result.rank = int(before[i] + 1);
        }
    }
    return true;
}

namespace {

// Total, change count and entries come from one job and so from one snapshot. The page's ok is set
// only at the end, so an early return reports failure.
Store::Page pageAt(QSqlDatabase& db, std::int64_t offset, int limit)
{
    Store::Page page;
    if (!ranking::totalAndChanges(db, page.total, page.changes)) return page;
    QList<Entry> entries;
    // The first page needs no key. Further on, the key at the offset is looked up and the entries
    // are read from it, that one included. An offset at or past the total gives an empty page that
    // is still ok.
    if (offset == 0) {
        entries = ranking::best(db, limit);
    } else if (offset < page.total) {
        if (const auto key = ranking::keyAt(db, offset))
            entries = ranking::from(db, *key, true, limit);
    }
    // Ranks follow from the position: at offset 20 the first entry gets 21, as the page is still
    // empty when its number is worked out.
    for (Entry& e : entries)
        page.entries.append({int(offset + page.entries.size() + 1), std::move(e)});
    page.ok = true;
    return page;
}

Store::Page pageAfterKey(QSqlDatabase& db, const RankKey& key, int limit)
{
    Store::Page page;
    if (!ranking::totalAndChanges(db, page.total, page.changes)) return page;
    QList<Entry> entries = ranking::from(db, key, false, limit);
    // A key does not say how far down the board it lies, so the entries ahead of the first one
    // found are counted. For an empty page there is nothing to number.
    const std::int64_t first =
        entries.isEmpty()
            ? 0
            : ranking::before(db, {entries[0].score, entries[0].timeMs, entries[0].id});
    for (Entry& e : entries)
        page.entries.append({int(first + page.entries.size() + 1), std::move(e)});
    // The count is negative when it failed, and the page would then carry wrong ranks.
    page.ok = first >= 0;
    return page;
}

} // namespace

Store::Page Store::page(std::int64_t offset, int limit)
{
    Page page;
    read([&](QSqlDatabase& db) { page = pageAt(db, offset, limit); });
    return page;
}

Store::Page Store::pageAfter(const RankKey& key, int limit)
{
    Page page;
    read([&](QSqlDatabase& db) { page = pageAfterKey(db, key, limit); });
    return page;
}

void Store::pageLater(std::int64_t offset, int limit, std::function<void(Page)> done)
{
    // The callback runs on the store's own thread, inside the read's transaction, so a slow one
    // holds up both the snapshot and the reads behind it.
    readLater([offset, limit, done = std::move(done)](QSqlDatabase& db) {
        done(pageAt(db, offset, limit));
    });
}

void Store::pageAfterLater(const RankKey& key, int limit, std::function<void(Page)> done)
{
    readLater([key, limit, done = std::move(done)](QSqlDatabase& db) {
        done(pageAfterKey(db, key, limit));
    });
}

std::uint64_t Store::changes()
{
    std::uint64_t n = 0;
    read([&](QSqlDatabase& db) { n = ranking::changes(db); });
    return n;
}

bool Store::remove(std::int64_t id)
{
    auto removed = std::make_shared<bool>(false);
    std::promise<void> done;
    // The delete may run twice, once in a shared transaction that fails and again in one of its
    // own, so it sets its result anew each time.
    submit({.write = true,
            .run =
                [&, removed](QSqlDatabase& db) {
                    QSqlQuery q(db);
                    q.prepare(QStringLiteral("DELETE FROM scores WHERE id = ?"));
                    q.addBindValue(QVariant::fromValue<qint64>(id));
                    // Fails the whole transaction. An id that matches no row is no failure: it
                    // commits and remove() returns false.
                    if (!q.exec()) return false;
                    *removed = q.numRowsAffected() > 0;
                    return true;
                },
            .finish =
                [&, removed](bool committed) {
                    *removed = *removed && committed;
                    done.set_value();
                }});
    // There is no deadline here, unlike in add(): the caller waits until the writer has dealt with
    // the job. The references captured above depend on that.
    done.get_future().get();
    return *removed;
}

void Store::work()
{
    {
        QSqlDatabase db;
        std::deque<Job> batch;
        for (;;) {
            bool probeNow = false;
            {
                std::unique_lock lock(m_mutex);
                const auto ready = [this] { return m_stopping || !m_jobs.empty(); };
                if (m_watching)
                    m_wake.wait_until(lock, m_nextProbe, ready);
                else
                    m_wake.wait(lock, ready);
                // Stopping alone does not end the loop; jobs already queued are run first.
                if (m_stopping && m_jobs.empty()) break;
                // A probe that is due goes ahead of the jobs, which stay queued for the next
                // round, so a steady stream of writes cannot put it off.
                probeNow = m_watching && std::chrono::steady_clock::now() >= m_nextProbe;
                if (probeNow)
                    m_nextProbe = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                // Consecutive writes go together; a read runs alone, in order.
                if (!probeNow && !m_jobs.empty()) {
                    const bool write = m_jobs.front().write;
                    // Takes jobs from the front while they are of one kind: write, write, read,
                    // write becomes a batch of two, the read, and a batch of one. The order
                    // between reads and writes is kept.
                    while (!m_jobs.empty() && m_jobs.front().write == write &&
                           (batch.empty() || (write && batch.size() < kMaxBatch))) {
                        batch.push_back(std::move(m_jobs.front()));
                        m_jobs.pop_front();
                    }
                }
            }
            // Marks the start of work done outside the lock and goes back to 0 after it. The
            // HealthWatch is given this value.
            m_busySince.store(Clock::now().time_since_epoch().count());
            if (probeNow) {
                checkHealth(db);
            } else if (!batch.empty()) {
                runBatch(db, batch);
                batch.clear();
            }
            m_busySince.store(0);
        }
        Statement::forgetAll();
        // Truncates the log whatever its size, while the connection is still open to do it.
        if (db.isOpen()) checkpoint(db, true);
        db.close();
    }
    // The name exists only if open() got as far as adding the connection.
    if (QSqlDatabase::contains(m_connection)) QSqlDatabase::removeDatabase(m_connection);
}

void Store::watchHealth(std::function<void(const Health&)> changed)
{
    {
        std::lock_guard lock(m_mutex);
        m_health.watch(std::move(changed));
        m_watching = true;
        m_nextProbe = std::chrono::steady_clock::now();
    }
    m_wake.notify_one();
    // Takes the location and file identity that open() has set, so open() has to come first.
    m_watch = std::make_unique<HealthWatch>(m_location, m_file, m_health, m_busySince);
}

void Store::checkHealth(QSqlDatabase& db)
{
    Health h = probe(db, m_location, m_file);
    const auto now = std::chrono::steady_clock::now();
    // Only PostgreSQL is reconnected, and only when the next attempt is due; between attempts the
    // probe's own reason stands.
    if (!h.ok && m_postgres && m_reconnection.due(now)) {
        if (m_reconnection.attempt(db, now)) {
            h = probe(db, m_location, m_file);
            // Tells the readers that their connections were lost too. Each compares the count
            // before its next job and reopens on its own thread, where its connection belongs.
            m_reconnects.fetch_add(1, std::memory_order_acq_rel);
        } else {
            h.reason = QStringLiteral("cannot reach %1: %2")
                           .arg(displayName(m_location), oneLine(db.lastError().text()));
        }
    }
    m_health.set(HealthState::Writer, std::move(h));
}

void Store::runBatch(QSqlDatabase& db, std::deque<Job>& batch)
{
    // A read comes alone in its batch and has no transaction from here: readLater() opens its own.
    if (!batch.front().write) {
        batch.front().run(db);
        return;
    }
    bool committed = runWrites(db, batch);
    if (committed) checkpoint(db, false);
    // A single write that failed is not tried again; it is told so below.
    if (!committed && batch.size() > 1) {
        // One failed statement spoils its transaction for the rest: each
        // write gets a transaction of its own instead.
        for (Job& job : batch) {
            std::deque<Job> one;
            one.push_back(std::move(job));
            const bool done = runWrites(db, one);
            // Empty when the add was given up on: runWrites() has then finished it already, and a
            // second finish would set its promise twice, which throws.
            if (!one.empty()) one.front().finish(done);
        }
        return;
    }
    for (Job& job : batch)
        job.finish(committed);
}

bool Store::runWrites(QSqlDatabase& db, std::deque<Job>& batch)
{
    // Transactions that take their count rows in one common order cannot end up waiting for each
    // other in a circle. Jobs of equal order keep the order they came in.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Job& a, const Job& b) { return a.order < b.order; });
    // Adds whose callers gave up are not stored: they were told otherwise.
    const auto dropAbandoned = [&batch] {
        for (auto it = batch.begin(); it != batch.end();) {
            if (it->adding && it->adding->claim.load() == Claim::Abandoned) {
                // Finished and taken out here, so that runBatch() does not finish it once more.
                it->finish(false);
                it = batch.erase(it);
            } else {
                ++it;
            }
        }
    };
    // Goes round again only when an add was given up on during the attempt. That add is dropped at
    // the top of the next pass, so the batch shrinks and the loop ends.
    for (;;) {
        dropAbandoned();
        // All were given up on and finished already, so there is nothing to commit and nothing
        // failed.
        if (batch.empty()) return true;
        if (!db.isOpen() || !db.transaction()) return false;
        std::vector<Adding*> adds;
        for (Job& job : batch)
            if (job.adding) adds.push_back(job.adding.get());
        // All adds go in together ahead of the other writes, whatever their places in the batch.
        bool ok = adds.empty() || insert(db, adds);
        for (Job& job : batch)
            if (job.run) ok = job.run(db) && ok;
        // A commit into a file that was removed or replaced would be lost.
        if (const QString p = m_file.problem(m_location); ok && !p.isEmpty()) {
            ok = false;
            m_health.set(HealthState::Writer, {false, p});
        }
        // Each add is claimed for the commit; one given up on meanwhile
        // sends the rest into a transaction of their own without it.
        bool abandoned = false;
        for (Adding* a : adds) {
            // An add tried again after a failed commit is Committing already. The exchange then
            // fails but leaves that value in waiting, so it is not taken for abandoned.
            Claim waiting = Claim::Waiting;
            if (ok && !a->claim.compare_exchange_strong(waiting, Claim::Committing) &&
                waiting == Claim::Abandoned)
                abandoned = true;
        }
        if (ok && abandoned) {
            // Undoes the other writes as well; the next pass runs them all again.
            db.rollback();
            continue;
        }
        // A failed statement is rolled back even where COMMIT would "succeed"
        // (PostgreSQL turns it into a rollback without an error).
        if (!ok || !db.commit()) {
            // A connection lost meanwhile has nothing left to roll back.
            if (db.isOpen()) db.rollback();
            // Nothing was stored. runBatch() decides whether the writes are tried one by one or
            // their callers told.
            return false;
        }
        return true;
    }
}

void Store::checkpoint(QSqlDatabase& db, bool closing)
{
    if (m_postgres) return;
    if (!closing) {
        struct stat st {};
        const QByteArray wal = QFile::encodeName(db.databaseName() + QStringLiteral("-wal"));
        // No log, or one below the limit, is left alone: at 5 MiB nothing happens, at 9 MiB it is
        // truncated. When closing, the size is not asked.
        if (::stat(wal.constData(), &st) != 0 || st.st_size < kCheckpointAt) return;
    }
    // The result is not looked at: a checkpoint that cannot finish leaves the log in place for a
    // later one.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

} // namespace board
