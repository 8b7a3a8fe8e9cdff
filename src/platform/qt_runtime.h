// SPDX-License-Identifier: MIT
#pragma once

#include "platform/runtime.h"

#include <QPointer>

#include <random>

class QMessageBox;

namespace platform {

// Ends the process at once with that status, after flushing standard streams:
// no destructor, close event or handler runs, not even a DLL's on Windows.
[[noreturn]] void endProcess(int status);

class QtRuntime final : public Runtime {
  public:
    QtRuntime();

    float clockSeconds() override;
    std::int64_t steadyMilliseconds() override;
    void reseed() override;
    float randomUnit() override;
    QString dateText() override;
    void messageBox(const QString& text) override;
    void beep() override;
    void pumpEvents() override;
    void waitForEvents() override;
#ifdef Q_OS_WASM
    // A page has no process to end: the windows go, and the page says so.
    void endProgram() override;
    bool ended() const override { return m_ended; }
#else
    [[noreturn]] void endProgram() override;
    bool ended() const override { return false; }
#endif
    bool timersRun() const override { return true; }

  private:
    std::mt19937 m_generator;
#ifdef Q_OS_WASM
    QPointer<QMessageBox> m_box;
    bool m_ended = false;
#endif
};

} // namespace platform
