// SPDX-License-Identifier: MIT
#include "platform/timer.h"

#include "platform/runtime.h"

#include <QTimer>

#include <algorithm>
#include <vector>

#ifdef Q_OS_WASM
#include <emscripten/emscripten.h>
#endif

namespace platform {

namespace {

std::vector<Timer*>& liveTimers()
{
    static std::vector<Timer*> timers;
    return timers;
}

} // namespace

Timer::Timer(Runtime& runtime) : m_runtime(runtime), m_timer(std::make_unique<QTimer>())
{
    // The coarse default fires tens of milliseconds early at long intervals.
    m_timer->setTimerType(Qt::PreciseTimer);
    if (makesUpMissedTicks()) {
        // One shot per tick, aimed at the next tick's time on the steady clock,
        // so lateness neither adds up nor loses ticks.
        m_timer->setSingleShot(true);
        QObject::connect(
            m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { raiseDueTicks(); },
            Qt::DirectConnection);
    } else {
        QObject::connect(
            m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { raiseTick(); },
            Qt::DirectConnection);
    }
    liveTimers().push_back(this);
}

Timer::~Timer()
{
    auto& timers = liveTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

bool Timer::makesUpMissedTicks()
{
#ifdef Q_OS_WASM
    return true;
#else
    return false;
#endif
}

void Timer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    rearm();
}

void Timer::setInterval(int milliseconds)
{
    m_interval = milliseconds < 0 ? 0 : milliseconds;
    rearm();
}

void Timer::onTick(std::function<void()> handler) { m_tick = std::move(handler); }

bool Timer::raiseTick()
{
    // A tick due while the handler is still running (inside its event pump) is
    // dropped, as Qt's own timers drop it; a handler never runs inside itself.
    if (!m_enabled || m_interval == 0 || m_inTick || m_runtime.ended()) return false;
    m_inTick = true;
    if (m_tick) m_tick();
    m_inTick = false;
    return true;
}

int Timer::raiseDueTicks()
{
    if (!m_enabled || m_interval == 0 || m_inTick) return 0;
    const std::int64_t due = (m_runtime.steadyMilliseconds() - m_periodStart) / m_interval;
    const std::uint64_t restarts = m_restarts;
    int ran = 0;
    while (m_raised < due && restarts == m_restarts) {
        ++m_raised;
        if (!raiseTick()) break;
        ++ran;
    }
    // A handler that restarted the timer has aimed it anew.
    if (restarts == m_restarts) scheduleNext();
    return ran;
}

void Timer::raiseAllDueTicks()
{
    // A handler may delete or enable timers: walk a copy, and skip the gone.
    const std::vector<Timer*> timers = liveTimers();
    for (Timer* timer : timers)
        if (std::find(liveTimers().begin(), liveTimers().end(), timer) != liveTimers().end())
            timer->raiseDueTicks();
}

void Timer::rearm()
{
    ++m_restarts;
    m_timer->stop();
    m_periodStart = m_runtime.steadyMilliseconds();
    m_raised = 0;
    if (!m_runtime.timersRun()) return;
    // An Interval of 0 holds the timer still even while enabled.
    if (makesUpMissedTicks())
        scheduleNext();
    else if (m_enabled && m_interval > 0)
        m_timer->start(m_interval);
}

void Timer::scheduleNext()
{
    if (!m_enabled || m_interval == 0 || !m_runtime.timersRun() || m_runtime.ended()) return;
    const std::int64_t next = m_periodStart + (m_raised + 1) * std::int64_t{m_interval};
    m_timer->start(
        int(std::clamp<std::int64_t>(next - m_runtime.steadyMilliseconds(), 0, m_interval)));
}

} // namespace platform

#ifdef Q_OS_WASM
// The page's clock worker calls this while the page is hidden, since its
// messages arrive on time when the page's own timers do not.
extern "C" EMSCRIPTEN_KEEPALIVE void quillorn_raise_due_ticks()
{
    platform::Timer::raiseAllDueTicks();
}
#endif
