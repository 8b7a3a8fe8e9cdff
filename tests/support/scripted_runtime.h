// SPDX-License-Identifier: MIT
#pragma once

#include "platform/runtime.h"

#include <QStringList>

#include <deque>
#include <functional>

namespace testing {

// A runtime whose every reading is scripted and whose every effect is recorded.
// Timers never tick by themselves; tests deliver ticks with Timer::raiseTick.
class ScriptedRuntime final : public platform::Runtime {
  public:
    // Readings are taken from the front of these queues; an empty queue repeats
    // the last value taken (or the default).
    std::deque<float> clock;
    std::deque<float> draws;
    QString date = QStringLiteral("2/14/2000");
    // Each pump or wait runs the next action, if any.
    std::deque<std::function<void()>> pumpActions;
    // Consulted when the matching queue is empty, so a long run can generate
    // its readings and its pumps' events as it goes.
    std::function<float()> clockSource;
    std::function<float()> drawSource;
    std::function<void()> pumpSource;
    // The steady clock timers read; a test moves it by hand.
    std::int64_t steadyMs = 0;

    QStringList messages;
    int beeps = 0;
    int pumps = 0;
    int waits = 0;
    int reseeds = 0;
    int drawsTaken = 0;
    int endCalls = 0;
    // Services asked for after endProgram; the end must leave this at 0.
    int callsAfterEnd = 0;
    // Set when a wait found nothing left to run, so it could never end.
    bool stuck = false;

    float clockSeconds() override;
    std::int64_t steadyMilliseconds() override { return steadyMs; }
    void reseed() override;
    float randomUnit() override;
    QString dateText() override;
    void messageBox(const QString& text) override;
    void beep() override;
    void pumpEvents() override;
    void waitForEvents() override;
    void endProgram() override;
    bool ended() const override { return endCalls > 0; }
    bool timersRun() const override { return false; }

  private:
    void noteCall();
    float m_lastClock = 1000.0f;
    float m_lastDraw = 0.5f;
};

} // namespace testing
