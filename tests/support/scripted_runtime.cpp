// SPDX-License-Identifier: MIT
#include "scripted_runtime.h"

namespace testing {

void ScriptedRuntime::noteCall()
{
    // Callers run this before their own work, so a call is judged by the state it found.
    if (ended()) ++callsAfterEnd;
}

float ScriptedRuntime::clockSeconds()
{
    noteCall();
    // With 5 and 7 queued and no clockSource, three calls give 5, 7 and 7.
    if (!clock.empty()) {
        m_lastClock = clock.front();
        clock.pop_front();
    } else if (clockSource) {
        m_lastClock = clockSource();
    }
    return m_lastClock;
}

void ScriptedRuntime::reseed()
{
    noteCall();
    ++reseeds;
}

float ScriptedRuntime::randomUnit()
{
    noteCall();
    ++drawsTaken;
    if (!draws.empty()) {
        m_lastDraw = draws.front();
        draws.pop_front();
    } else if (drawSource) {
        m_lastDraw = drawSource();
    }
    return m_lastDraw;
}

QString ScriptedRuntime::dateText()
{
    noteCall();
    return date;
}

void ScriptedRuntime::messageBox(const QString& text)
{
    noteCall();
    messages << text;
}

void ScriptedRuntime::beep()
{
    noteCall();
    ++beeps;
}

void ScriptedRuntime::pumpEvents()
{
    noteCall();
    ++pumps;
    if (!pumpActions.empty()) {
        // Taken off the queue before it runs, so an action that pumps again gets the next one, not
        // itself.
        auto action = std::move(pumpActions.front());
        pumpActions.pop_front();
        action();
    } else if (pumpSource) {
        pumpSource();
    }
}

void ScriptedRuntime::waitForEvents()
{
    noteCall();
    ++waits;
    if (pumpActions.empty() && pumpSource) {
        pumpSource();
        return;
    }
    if (pumpActions.empty()) {
        // Nothing would ever arrive: end the wait rather than hang the test.
        stuck = true;
        // Makes ended() true without endProgram, so services asked for later count in
        // callsAfterEnd.
        ++endCalls;
        return;
    }
    auto action = std::move(pumpActions.front());
    pumpActions.pop_front();
    action();
}

void ScriptedRuntime::endProgram()
{
    // Must come before the increment: the first endProgram is then not counted as a call after the
    // end, but a second one is.
    noteCall();
    ++endCalls;
}

} // namespace testing
