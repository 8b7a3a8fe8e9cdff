// SPDX-License-Identifier: MIT
#pragma once

#include "platform/runtime.h"

#include <random>

namespace platform {

// Ends the process at once with that status, after flushing standard streams:
// no destructor, close event or handler runs, not even a DLL's on Windows.
[[noreturn]] void endProcess(int status);

class QtRuntime final : public Runtime {
public:
    QtRuntime();

    float clockSeconds() override;
    void reseed() override;
    float randomUnit() override;
    QString dateText() override;
    void messageBox(const QString& text) override;
    void beep() override;
    void pumpEvents() override;
    void waitForEvents() override;
    [[noreturn]] void endProgram() override;
    bool ended() const override { return false; }
    bool timersRun() const override { return true; }

private:
    std::mt19937 m_generator;
};

} // namespace platform
