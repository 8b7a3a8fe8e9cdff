// SPDX-License-Identifier: MIT
#include "platform/qt_runtime.h"

#include "platform/text.h"

#include <QApplication>
#include <QDate>
#include <QMessageBox>
#include <QTime>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#ifdef Q_OS_WASM
#include <emscripten/emscripten.h>
#endif

namespace platform {

QtRuntime::QtRuntime() { reseed(); }

float QtRuntime::clockSeconds()
{
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

std::int64_t QtRuntime::steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void QtRuntime::reseed()
{
    // The steady clock's nanoseconds, so two reseeds within one clock tick still differ.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<unsigned>(now), static_cast<unsigned>(now >> 32)};
    m_generator.seed(seq);
}

float QtRuntime::randomUnit()
{
    // 24 random bits fill a float's mantissa exactly, so the result stays below 1;
    // uniform_real_distribution<float> can round up to 1.0.
    return static_cast<float>(m_generator() >> 8) * (1.0f / 16777216.0f);
}

QString QtRuntime::dateText() { return platform::dateText(QDate::currentDate()); }

void QtRuntime::messageBox(const QString& text)
{
#ifdef Q_OS_WASM
    // A page cannot wait inside a handler (a modal exec() throws there): the box
    // shows over the windows and the handler goes on, so a caller returns or
    // ends right after it; an end waits until the player has closed it.
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Quillorn"), text,
                                QMessageBox::Ok, QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    m_box = box;
#else
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillorn"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
#endif
}

void QtRuntime::beep() { QApplication::beep(); }

void QtRuntime::pumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtRuntime::waitForEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void endProcess(int status)
{
    std::fflush(nullptr);
#ifdef Q_OS_WIN
    // _Exit is ExitProcess there, which still runs every DLL's static
    // destructors, Qt's among them, under a live QApplication.
    TerminateProcess(GetCurrentProcess(), UINT(status));
#endif
    std::_Exit(status);
}

#ifdef Q_OS_WASM
namespace {

void showEndPage()
{
    // The page's loader gives the module this; a page without one shows nothing.
    EM_ASM({
        if (Module["quillornEnded"]) Module["quillornEnded"]();
    });
}

} // namespace

void QtRuntime::endProgram()
{
    if (m_ended) return;
    // From here on ended() stops every handler and timer, as the end of the
    // process does on a desktop.
    m_ended = true;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != m_box) window->hide();
    if (m_box)
        QObject::connect(m_box, &QObject::destroyed, [] { showEndPage(); });
    else
        showEndPage();
}
#else
void QtRuntime::endProgram()
{
    // No destructor, no close event and no handler may run after the end.
    endProcess(0);
}
#endif

} // namespace platform
