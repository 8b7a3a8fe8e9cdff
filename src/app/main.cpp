// SPDX-License-Identifier: MIT
#include "app/command_line.h"
#include "app/history_report.h"
#include "app/start_failure.h"
#include "app/translation.h"
#include "game/game_state.h"
#include "game/history.h"
#include "platform/bundled_fonts.h"
#include "platform/font_check.h"
#include "platform/qt_runtime.h"
#include "platform/web_page.h"
#include "platform/web_reader.h"
#include "scoring/version.h"
#include "ui/windows.h"

#include <QApplication>

#include <cstdio>
#include <optional>

// Decides from the command line whether to print something and leave, or to open the game and run
// its event loop. Parsing comes first, so the printing actions return before any QApplication
// exists. The state, runtime and history are declared before the windows that are given them, and
// so outlive them. The loop's result becomes the exit status.
int main(int argc, char** argv)
{
    const app::CommandLine line = app::parseCommandLine(argc, argv);
    switch (line.action) {
    case app::CommandLine::Action::Error:
        std::fprintf(stderr, "quillorn: %s (see quillorn --help)\n",
                     line.error.toLocal8Bit().constData());
        return 2;
    case app::CommandLine::Action::Help:
    case app::CommandLine::Action::Version: return app::printInfo(line.action);
    case app::CommandLine::Action::History: return app::printHistory(line.csv);
    case app::CommandLine::Action::Play: break;
    }

    // Must be in place before QApplication is constructed, since that constructor starts the
    // platform plug-in. With argc 0, argv[0] is a null pointer, hence the empty string.
    std::optional<app::StartFailureGuard> guard(std::in_place,
                                                QString::fromLocal8Bit(argc > 0 ? argv[0] : ""),
                                                line.platform, line.display);
    QApplication app(argc, argv);
    // Ends the watch once the start has succeeded. If the guard lived until main returns, messages
    // would be held back for the whole game and a later fatal one would be reported as a failed
    // start.
    guard.reset();
    platform::addBundledFonts();
    QApplication::setApplicationName(QStringLiteral("Quillorn"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLORN_VERSION));
    // Closing a window ends the program through its own handler, not by the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    // Needs the application object, which owns the translators, and comes before the windows so
    // that texts looked up while they are made can be translated.
    app::installTranslation(app);

    game::GameState state;
    platform::QtRuntime runtime;
    game::History history = game::History::forPlayer();
    ui::Windows windows(state, runtime, &history);
    // In a browser, the windows are kept whole inside the page.
    platform::page::keepWindowsInView();
    platform::page::mirrorForReaders();
    windows.start();
    // After the title window is made, so the check does not hold it up.
    if (const auto family = platform::arialStandInWithOtherMetrics())
        std::fprintf(stderr,
                     "quillorn: no font with Arial's metrics (found %s), so texts may not fit "
                     "their places; install Liberation Sans (Debian: fonts-liberation)\n",
                     family->isEmpty() ? "none" : ('"' + family->toLocal8Bit() + '"').constData());
    return QApplication::exec();
}
