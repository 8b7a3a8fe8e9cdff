// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include "scoring/version.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace app {

namespace {

// Turns the argument vector into a CommandLine record and prints the two fixed texts. One parser
// is given both the program's own options and Qt's; a single action is picked from what it finds,
// and the platform and display names are copied out beside it. main acts on that record and passes
// Help or Version on to printInfo. Qt's options are only recognised here: argv is left as it was,
// so QApplication can still read them.
constexpr char kHelp[] =
    "usage: quillorn [options]\n"
    "\n"
    "Race the computer at turning decimal numbers into binary.\n"
    "\n"
    "  -h, --help        print this text\n"
    "  --version         print the version\n"
    "  --history         print the games played so far, newest first\n"
    "  --csv             with --history: as comma-separated values\n"
    "  -platform NAME    the Qt platform plug-in to use (xcb, wayland, offscreen, ...)\n"
    "  -display NAME     the X display to open the windows on\n"
    "\n"
    "Qt's other standard options (-style, -reverse, -qwindowgeometry, ...) are\n"
    "accepted too. Exit status: 0 when the player closes the game; 1 when it cannot\n"
    "start (no display); 2 for an option it does not know.\n";

// Qt's standard options, consumed by QApplication itself; declared here only so
// that they are not refused.
const char* const kQtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",       "display",
    "geometry", "qwindowgeometry",    "qwindowicon",   "qwindowtitle", "qmljsdebugger",
    "style",    "stylesheet",         "session",       "name",         "title",
};
// These take no value. An option listed here that is followed by one would leave that word behind
// as a positional argument, which parseCommandLine refuses.
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

} // namespace

CommandLine parseCommandLine(int argc, char** argv)
{
    // argv[0] stays in the list, because parse() takes the first element for the program's name
    // and skips it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QCommandLineParser parser;
    // Qt's options are words after a single dash: -platform, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption history(QStringLiteral("history"));
    const QCommandLineOption csv(QStringLiteral("csv"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(history);
    parser.addOption(csv);
    // The value name is what makes the parser expect a value: in "-platform xcb" the word xcb then
    // belongs to the option and is not a stray argument.
    for (const char* name : kQtValueOptions)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), {}, QStringLiteral("value")));
    for (const char* name : kQtFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    CommandLine line;
    // The order of the tests is the order of precedence. A parse error or stray word wins over
    // --help, and --help over --version and --history. So --csv --version prints the version,
    // while --csv alone is an error. With nothing set the action stays Play.
    if (!parser.parse(arguments)) {
        line.action = CommandLine::Action::Error;
        line.error = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        line.action = CommandLine::Action::Error;
        line.error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().front());
    } else if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
    } else if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
    } else if (parser.isSet(history)) {
        line.action = CommandLine::Action::History;
        line.csv = parser.isSet(csv);
    } else if (parser.isSet(csv)) {
        line.action = CommandLine::Action::Error;
        line.error = QStringLiteral("--csv goes with --history.");
    }
    line.platform = parser.value(QStringLiteral("platform"));
    line.display = parser.value(QStringLiteral("display"));
    return line;
}

int printInfo(CommandLine::Action action)
{
    // Any action but Help prints the version line, so main calls this for Help and Version only.
    std::fputs(action == CommandLine::Action::Help ? kHelp : "quillorn " QUILLORN_VERSION "\n",
               stdout);
    // Standard output may be buffered, so a full disk can show up as late as the flush; ferror
    // also catches a failure already met in fputs.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "quillorn: cannot write standard output: %s\n", std::strerror(errno));
    return 1;
}

} // namespace app
