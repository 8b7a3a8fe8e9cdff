// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace platform {

class Runtime;

// Ticks every Interval milliseconds while enabled. Enabling starts a new period,
// so the first tick comes one Interval later; disabling stops it at once. Under
// a scripted runtime the timer never ticks by itself: raiseTick() delivers one,
// raiseDueTicks() those the runtime's steady clock says are due.
class Timer {
  public:
    explicit Timer(Runtime& runtime);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int interval() const { return m_interval; }
    void setInterval(int milliseconds);
    void onTick(std::function<void()> handler);

    // Runs the Timer event now, as if a period had passed; false when disabled,
    // when the handler is already running, or after the program's end.
    bool raiseTick();

    // Raises, in order, every tick that has fallen due on the steady clock since
    // the period began and has not run yet: a browser holds a hidden page's timers
    // back to about once a second, and the game's clock must keep real time all
    // the same. Stops as soon as a handler disables or restarts the timer.
    // Returns how many ticks ran.
    int raiseDueTicks();

    // Whether this build's timers make up the ticks they were late for (the
    // browser's) or drop them, as the desktop's timers do.
    static bool makesUpMissedTicks();
    // raiseDueTicks() on every enabled timer; the page calls it while hidden.
    static void raiseAllDueTicks();

  private:
    void rearm();
    void scheduleNext();

    Runtime& m_runtime;
    std::unique_ptr<QTimer> m_timer;
    std::function<void()> m_tick;
    bool m_enabled = false;
    bool m_inTick = false;
    int m_interval = 0;
    // The steady clock's reading when the period began, the ticks raised since,
    // and a count of restarts, so a catch-up knows when a handler restarted it.
    std::int64_t m_periodStart = 0;
    std::int64_t m_raised = 0;
    std::uint64_t m_restarts = 0;
};

} // namespace platform
