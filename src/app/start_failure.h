// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace app {

// Watches the making of the application object. When Qt cannot start its platform
// plug-in (no display, an unreachable one, a plug-in that does not exist) it would
// print several lines and abort, leaving a core file; instead the player reads one
// line saying what is wrong, and the program exits with status 1. Qt's other
// messages from that time are held back and printed once the start has succeeded.
class StartFailureGuard {
  public:
    // program: argv[0] as typed, for the hint; platform and display: the -platform
    // and -display arguments, empty when not given.
    StartFailureGuard(const QString& program, const QString& platform, const QString& display);
    ~StartFailureGuard();

    StartFailureGuard(const StartFailureGuard&) = delete;
    StartFailureGuard& operator=(const StartFailureGuard&) = delete;
};

} // namespace app
