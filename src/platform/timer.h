// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>

class QTimer;

namespace platform {

class Runtime;

// Ticks every Interval milliseconds while enabled. Enabling starts a new period,
// so the first tick comes one Interval later; disabling stops it at once. Under
// a scripted runtime the timer never ticks by itself: raiseTick() delivers one.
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

    // Runs the Timer event now, as if a period had passed; false when disabled
    // or when the handler is already running.
    bool raiseTick();

private:
    void rearm();

    Runtime& m_runtime;
    std::unique_ptr<QTimer> m_timer;
    std::function<void()> m_tick;
    bool m_enabled = false;
    bool m_inTick = false;
    int m_interval = 0;
};

} // namespace platform
