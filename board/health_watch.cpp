// SPDX-License-Identifier: MIT
#include "board/health_watch.h"

#include "board/connection.h"
#include "board/statement.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>

namespace board {

namespace {

using Clock = HealthWatch::Clock;

// Counted from one request to the next and tested only when the monitor wakes, so the real gap is
// rounded up to a tick.
constexpr auto kProbeEvery = std::chrono::milliseconds(500);
constexpr auto kTick = std::chrono::milliseconds(100);
// Longer than any call takes on a database that answers.
constexpr auto kProbeStalled = std::chrono::milliseconds(1000);
constexpr auto kWriterStalled = std::chrono::milliseconds(1500);

// The raw count in Clock's own unit, which monitor() turns back into a time point; 0 is kept to
// mean "nothing under way".
std::int64_t ticks(Clock::time_point t) { return t.time_since_epoch().count(); }

QString seconds(Clock::duration d)
{
    return QString::number(std::chrono::duration<double>(d).count(), 'f', 1);
}

} // namespace

// Shared with the prober, which may outlive the watch: a probe stuck in a
// call that never returns cannot be joined, and is left behind at exit.
struct HealthWatch::Probing {
    // Guards `stopping`, `asked` and `result`; `since` is atomic because the monitor and the
    // destructor read it without the lock.
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool asked = false;
    std::optional<Health> result;
    std::atomic<std::int64_t> since{0}; // when the probe in flight began, or 0
};

HealthWatch::HealthWatch(const QString& location, const FileIdentity& file, HealthState& state,
                         const std::atomic<std::int64_t>& writerBusySince)
    : m_location(location), m_postgres(isPostgres(location)), m_state(state),
      m_writerBusySince(writerBusySince), m_probing(std::make_shared<Probing>())
{
    // The object's address makes the connection name unique among the watches alive at one time,
    // as Qt's registry of connections needs.
    const QString name = QStringLiteral("board-health-%1").arg(reinterpret_cast<quintptr>(this));
    std::promise<void> started;
    // Captures copies and a share of Probing instead of `this`, because a detached prober can run
    // on after the watch is destroyed.
    m_prober = std::thread([p = m_probing, location, file, name, &started] {
        {
            // This inner scope destroys the handle before removeDatabase() below, which Qt
            // requires of a connection being removed.
            QSqlDatabase db;
            QString problem;
            bool opened = openConnection(db, name, location, false, problem);
            started.set_value();
            Reconnection reconnection;
            for (;;) {
                {
                    std::unique_lock lock(p->mutex);
                    p->wake.wait(lock, [&] { return p->stopping || p->asked; });
                    if (p->stopping) break;
                    p->asked = false;
                }
                // A connection of its own that it cannot open (out of
                // descriptors, say) tells nothing of the database: tried
                // again at the next probe, it reports nothing meanwhile.
                if (!opened) opened = reopenConnection(db);
                if (!opened) {
                    // Ends the request without a result, so that the monitor sees no stall and can
                    // ask again.
                    p->since.store(0);
                    continue;
                }
                Health h = probe(db, location, file);
                const auto now = Clock::now();
                // The failure may lie in a broken connection and not in the server, so after a
                // successful reconnection a second probe decides what is reported.
                if (!h.ok && opened && isPostgres(location) && reconnection.due(now) &&
                    reconnection.attempt(db, now))
                    h = probe(db, location, file);
                std::lock_guard lock(p->mutex);
                // Replaces a result the monitor has not collected yet; only the newest counts.
                p->result = std::move(h);
                p->since.store(0);
            }
            Statement::forgetAll();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    // Its connection is opened before the server takes any of the descriptors.
    started.get_future().wait();
    // Started last, when the members it reads are set.
    m_monitor = std::thread([this] { monitor(); });
}

HealthWatch::~HealthWatch()
{
    {
        std::lock_guard lock(m_probing->mutex);
        // Set under the mutex, so that a thread between testing its predicate and going to sleep
        // cannot miss the notification.
        m_probing->stopping = true;
    }
    m_probing->wake.notify_all();
    // Joined first: only the monitor starts probes, so afterwards a `since` other than 0 means one
    // that is still unanswered, and joining the prober could block for good.
    m_monitor.join();
    if (m_probing->since.load() != 0)
        m_prober.detach();
    else
        m_prober.join();
}

void HealthWatch::monitor()
{
    Probing& p = *m_probing;
    auto nextProbe = Clock::now();
    const QString name = displayName(m_location);
    for (;;) {
        std::optional<Health> result;
        {
            std::unique_lock lock(p.mutex);
            p.wake.wait_for(lock, kTick, [&] { return p.stopping; });
            if (p.stopping) return;
            // Takes the result and leaves none behind, so each is reported once.
            result.swap(p.result);
        }
        const auto now = Clock::now();
        if (result) m_state.set(HealthState::Probe, std::move(*result));
        QString stalled;
        if (const std::int64_t since = p.since.load(); since != 0) {
            const auto waited = now - Clock::time_point(Clock::duration(since));
            if (waited >= kProbeStalled)
                stalled = QStringLiteral("%1 has not answered for %2 s").arg(name, seconds(waited));
        } else if (now >= nextProbe) {
            nextProbe = now + kProbeEvery;
            // Set before asking, so the time the prober takes to wake counts as waiting, and no
            // second request goes out until the prober resets it to 0.
            p.since.store(ticks(now));
            {
                std::lock_guard lock(p.mutex);
                p.asked = true;
            }
            p.wake.notify_all();
        }
        // A stalled probe takes precedence; the writer is looked at only when there is none.
        if (const std::int64_t busy = m_writerBusySince.load(); stalled.isEmpty() && busy != 0) {
            const auto waited = now - Clock::time_point(Clock::duration(busy));
            if (waited >= kWriterStalled)
                stalled = QStringLiteral("%1 has not answered a write for %2 s")
                              .arg(name, seconds(waited));
        }
        // Set on each tick, so the stall clears by itself once the answer has come.
        m_state.set(HealthState::Stall, {stalled.isEmpty(), stalled});
        if (!m_postgres) {
            const QString full = spaceProblem(m_location);
            m_state.set(HealthState::Space, {full.isEmpty(), full});
        }
    }
}

} // namespace board
