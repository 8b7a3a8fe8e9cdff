// SPDX-License-Identifier: MIT
#include "platform/timer.h"

#include "platform/runtime.h"

#include <QTimer>

namespace platform {

Timer::Timer(Runtime& runtime) : m_runtime(runtime), m_timer(std::make_unique<QTimer>())
{
    // The coarse default fires tens of milliseconds early at long intervals.
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { raiseTick(); },
                     Qt::DirectConnection);
}

Timer::~Timer() = default;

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
    if (!m_enabled || m_interval == 0 || m_inTick)
        return false;
    m_inTick = true;
    if (m_tick)
        m_tick();
    m_inTick = false;
    return true;
}

void Timer::rearm()
{
    m_timer->stop();
    // An Interval of 0 holds the timer still even while enabled.
    if (m_enabled && m_interval > 0 && m_runtime.timersRun())
        m_timer->start(m_interval);
}

} // namespace platform
