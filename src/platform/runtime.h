// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

namespace platform {

// What the game asks of the machine it runs on. The rules never touch the
// clock, the random generator or the event loop directly, so a test can script
// every reading and every pump.
class Runtime {
  public:
    virtual ~Runtime() = default;

    // Seconds since local midnight.
    virtual float clockSeconds() = 0;
    // Milliseconds on a clock that only runs forward, from any origin: what
    // timers keep real time by.
    virtual std::int64_t steadyMilliseconds() = 0;
    virtual void reseed() = 0;
    // Uniform in [0, 1); never 1.
    virtual float randomUnit() = 0;
    // Today's date as month/day/year, the same on every locale (platform::dateText).
    virtual QString dateText() = 0;
    // Modal, one OK button, titled "Quillorn"; returns once dismissed.
    virtual void messageBox(const QString& text) = 0;
    virtual void beep() = 0;
    // Handles what is pending and returns.
    virtual void pumpEvents() = 0;
    // Blocks until at least one event has arrived, then handles what is pending.
    // Used for waits on the player, so that waiting costs no CPU.
    virtual void waitForEvents() = 0;
    // Ends the program at once. The real runtime never returns from it.
    virtual void endProgram() = 0;
    // True once endProgram has been called; a handler that has pumped checks it
    // and returns, so nothing runs after the end.
    virtual bool ended() const = 0;
    // Whether timers tick by themselves; a scripted runtime delivers ticks by hand.
    virtual bool timersRun() const = 0;
};

} // namespace platform
