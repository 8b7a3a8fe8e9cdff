// SPDX-License-Identifier: MIT
#include "game/game_state.h"
#include "platform/qt_runtime.h"
#include "ui/frm_graph.h"
#include "ui/frm_main.h"
#include "ui/frm_splash.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display the toolkit aborts with a long message; say it in one line.
bool haveDisplay()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    if (std::getenv("QT_QPA_PLATFORM"))
        return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
#else
    return true;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (!haveDisplay()) {
        std::fputs("quillorn: no display; start it on a desktop, or under Xvfb: "
                   "xvfb-run -a build/quillorn\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillorn"));
    QApplication::setApplicationVersion(QStringLiteral("3.04"));
    // Closing a window ends the program through its own handler, not by the last window.
    QApplication::setQuitOnLastWindowClosed(false);

    game::GameState state;
    platform::QtRuntime runtime;
    ui::FrmMain frmMain(state, runtime);
    ui::FrmGraph frmGraph(state);
    frmMain.onShowGraph([&frmGraph] { frmGraph.show(); });
    ui::FrmSplash frmSplash(state, runtime, frmMain);
    frmSplash.load();
    frmSplash.show();
    return QApplication::exec();
}
