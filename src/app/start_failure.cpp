// SPDX-License-Identifier: MIT
#include "app/start_failure.h"

#include "platform/qt_runtime.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <mutex>

namespace app {

namespace {

// Collects Qt's messages while the application object is made and, if one is fatal, prints a
// single explaining line instead. The guard's constructor fills the global watch and installs
// holdBack, which stores each message and on a fatal one asks startFailureLine for the text and
// ends the process. Otherwise the destructor restores the earlier handler and prints what was
// stored. The state is global because Qt's handler is a plain function pointer with no room for
// user data, so there can be one guard at a time.
QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The line for a failed start, from Qt's messages of that time.
QString startFailureLine(const QStringList& messages, const QString& program,
                         const QString& platform, const QString& display)
{
    const QString all = messages.join(QLatin1Char('\n'));
    const QString hint =
        QStringLiteral("; start it on a desktop, or under Xvfb: xvfb-run -a ") + program;

    static const QRegularExpression missing(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    if (const auto m = missing.match(all); m.hasMatch()) {
        // The last character class drops the closing full stop: "are: offscreen, xcb." gives
        // "offscreen, xcb".
        static const QRegularExpression available(
            QStringLiteral("Available platform plugins are: ([^\n]*[^.\n])"));
        const auto a = available.match(all);
        return QStringLiteral("quillorn: there is no Qt platform plug-in ") +
               quoted(m.captured(1)) +
               (a.hasMatch() ? QStringLiteral("; this Qt has ") + a.captured(1) : QString());
    }

    const QString requested =
        platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platform;
    // Keeps the first choice of a list, without its parameters: "xcb:opt;wayland" becomes
    // "xcb:opt", then "xcb".
    const QString first = requested.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    // When no platform was asked for, an X display is named before a Wayland one. WAYLAND_DISPLAY
    // is passed over when xcb was asked for, as that plug-in does not use it.
    if (first.isEmpty() || first == QLatin1String("xcb")) {
        const QString x = display.isEmpty() ? qEnvironmentVariable("DISPLAY") : display;
        if (!x.isEmpty())
            return QStringLiteral("quillorn: cannot open the display ") + quoted(x) + hint;
        if (first.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            return QStringLiteral("quillorn: cannot open the display ") +
                   quoted(qEnvironmentVariable("WAYLAND_DISPLAY")) + hint;
        return QStringLiteral("quillorn: no display") + hint;
    }
    if (first.startsWith(QLatin1String("wayland")))
        return QStringLiteral("quillorn: cannot open the Wayland display") + hint;
    return QStringLiteral("quillorn: the Qt platform plug-in ") + quoted(first) +
           QStringLiteral(" could not start");
}

// The mutex guards messages, since Qt may call the handler from any thread.
struct Watch {
    std::mutex mutex;
    QStringList messages;
    QString program;
    QString platform;
    QString display;
    QtMessageHandler previous = nullptr;
};

Watch* watch = nullptr;

void holdBack(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    std::unique_lock lock(watch->mutex);
    // Formatted at once, because the pointers in the context need not outlive this call.
    watch->messages.append(qFormatLogMessage(type, context, message));
    if (type != QtFatalMsg) return;
    const QString line =
        startFailureLine(watch->messages, watch->program, watch->platform, watch->display);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    // Returning would abort; nothing of the half-made application is worth tearing
    // down.
    platform::endProcess(1);
}

} // namespace

StartFailureGuard::StartFailureGuard(const QString& program, const QString& platform,
                                     const QString& display)
{
    // Set before the handler is installed, as holdBack uses watch without a null check.
    watch = new Watch{.program = program, .platform = platform, .display = display};
    watch->previous = qInstallMessageHandler(holdBack);
}

StartFailureGuard::~StartFailureGuard()
{
    // Restored before watch is deleted, so that later messages no longer go to holdBack.
    qInstallMessageHandler(watch->previous);
    QStringList held;
    {
        std::unique_lock lock(watch->mutex);
        // The inner block releases the lock before the printing, and before the mutex is deleted
        // with watch.
        held.swap(watch->messages);
    }
    for (const QString& message : held)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    delete watch;
    watch = nullptr;
}

} // namespace app
