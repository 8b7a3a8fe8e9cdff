// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace app {

// What the command line asks for. Read before the application object exists, so
// that --help, --version and --history need no display.
struct CommandLine {
    enum class Action { Play, Help, Version, History, Error };
    Action action = Action::Play;
    QString error;    // one line, for Action::Error
    QString platform; // Qt's -platform, empty when not given
    QString display;  // Qt's -display, empty when not given
    bool csv = false; // --history as CSV
};

CommandLine parseCommandLine(int argc, char** argv);

// The text for --help or --version; exit status 0, or 1 when standard output
// cannot take it (a full disk, a closed descriptor).
int printInfo(CommandLine::Action action);

} // namespace app
