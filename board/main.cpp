// SPDX-License-Identifier: MIT
// quillorn-board: the scoreboard's web server and the keeper's commands on its
// database.
#include "board/backup.h"
#include "board/defaults.h"
#include "board/keeper.h"
#include "board/routes.h"
#include "board/server.h"
#include "board/service.h"
#include "board/store.h"
#include "scoring/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <cstdio>
#include <thread>

namespace {

// Reader connections for a server: eight answer a third more deep pages of a
// million entries than four. Each holds up to three files (an SQLite database,
// its WAL and its shared memory) under the same open-files limit as the
// sockets, so a tight limit gets fewer: three at 64 descriptors.
constexpr int kMostReaders = 8;
// main() divides the open-files limit by this and takes one share off for the health probe: 64
// gives 64 / 16 - 1 = 3 readers, 144 is the first to reach the cap of eight, and a limit below 48
// still gets one.
constexpr int kDescriptorsPerReader = 16;

// "${name}": a default, put in by withDefaults.
constexpr char kUsage[] =
    "usage: quillorn-board [options] COMMAND\n"
    "\n"
    "commands:\n"
    "  serve [--listen HOST:PORT]  serve the scoreboard (default ${listen})\n"
    "  add --name NAME CODE        add one code by hand\n"
    "  import FILE|-               add every code found in saved mails or a list\n"
    "  list                        every entry in rank order\n"
    "  remove ID                   take an entry off the board\n"
    "  export --csv                every entry as CSV on standard output\n"
    "  backup FILE                 a consistent copy of the database in FILE (SQLite),\n"
    "                              while servers go on writing\n"
    "  restore FILE                every entry of a backup into an empty database\n"
    "\n"
    "options:\n"
    "  --database PATH|URL         an SQLite file, or postgresql://user@host/db\n"
    "                              (default $XDG_STATE_HOME/quillorn/board.sqlite)\n"
    "  --min-seconds-per-round S   refuse codes faster than this (default "
    "${min-seconds-per-round})\n"
    "  --max-per-minute N          submissions per address and minute (default "
    "${max-per-minute}, 0: any)\n"
    "  --threads N                 requests waiting for the database at once (default ${threads})\n"
    "  --behind-proxy              take the client's address from X-Real-IP\n"
    "  --max-connections N         connections open at once (default ${max-connections}, and\n"
    "                              no more than the open-files limit allows)\n"
    "  --max-connections-per-address N\n"
    "                              connections one address may hold (default "
    "${max-connections-per-address},\n"
    "                              0: any; a proxy on this machine has no cap)\n"
    "  --head-timeout S            for a request's head, from its first byte (default "
    "${head-timeout})\n"
    "  --body-timeout S            for a request's body, and for sending an answer (default "
    "${body-timeout})\n"
    "  --idle-timeout S            between requests on a kept-alive connection (default "
    "${idle-timeout})\n"
    "  --drain-timeout S           at a stop, for the requests under way (default "
    "${drain-timeout})\n"
    "  --public-metrics            answer /metrics to every client, not only this machine\n"
    "  --no-access-log             no line per request on standard output\n"
    "  --web DIR                   serve the game for browsers from DIR at /play/\n"
    "                              (default ${web}, where quillorn-web\n"
    "                              puts it; nothing is served where it is missing)\n"
    "  -h, --help                  this help\n"
    "  --version                   the version\n";

// What the command line asked for; what it leaves alone keeps the default
// of the struct it goes into.
struct Arguments {
    QString command;
    // What follows the command: "remove 12" leaves "12" here. main() checks the count for each
    // command.
    QStringList positional;
    // Empty means the store's default location, filled in by main().
    QString database;
    std::optional<QString> listen; // HOST:PORT; none: the server's own host and port
    // Stays null unless --name was given, which is how main() tells that `add` lacks its name.
    QString name;
    bool csv = false;
    // Used by the keeper's commands directly and copied into the service's options by serve(), so
    // a code meets the same floor by hand and over the web.
    board::Limits limits;
    board::Service::Options service;
    board::Server::Options server;
};

// Status 2 marks a wrong command line, while a command that was understood but failed ends with 1.
int usageError(const QString& what)
{
    std::fprintf(stderr, "quillorn-board: %s (see --help)\n", what.toUtf8().constData());
    return 2;
}

// Options may come before or after the command.
bool parse(const QStringList& args, Arguments& a, bool& help, bool& version, QString& error)
{
    QCommandLineParser parser;
    // Registers an option that takes a value and hands it back, as the same object is needed later
    // to ask the parser for it. The value name has to be set before addOption(), which takes a
    // copy.
    const auto valued = [&](const char* name) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setValueName(QStringLiteral("value"));
        parser.addOption(o);
        return o;
    };
    const auto flag = [&](QStringList names) {
        QCommandLineOption o(names);
        parser.addOption(o);
        return o;
    };
    const QCommandLineOption helpOption = flag({QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption = flag({QStringLiteral("version")});
    const QCommandLineOption database = valued("database");
    const QCommandLineOption listen = valued("listen");
    const QCommandLineOption web = valued("web");
    const QCommandLineOption name = valued("name");
    const QCommandLineOption csv = flag({QStringLiteral("csv")});
    const QCommandLineOption behindProxy = flag({QStringLiteral("behind-proxy")});
    const QCommandLineOption publicMetrics = flag({QStringLiteral("public-metrics")});
    const QCommandLineOption noAccessLog = flag({QStringLiteral("no-access-log")});
    const QCommandLineOption floor = valued("min-seconds-per-round");
    const QCommandLineOption perMinute = valued("max-per-minute");
    const QCommandLineOption threads = valued("threads");
    const QCommandLineOption maxConnections = valued("max-connections");
    const QCommandLineOption perAddress = valued("max-connections-per-address");
    const QCommandLineOption headTimeout = valued("head-timeout");
    const QCommandLineOption bodyTimeout = valued("body-timeout");
    const QCommandLineOption idleTimeout = valued("idle-timeout");
    const QCommandLineOption drainTimeout = valued("drain-timeout");
    // parse() only reports an unknown option or a missing value, where process() would print a
    // message and end the program itself. Nothing in `a` has been touched at this point.
    if (!parser.parse(args)) {
        error = parser.errorText();
        return false;
    }
    // Set before the numbers are checked, but main() looks at the return value first: "--help
    // --threads 0" is therefore a usage error and prints no help.
    help = parser.isSet(helpOption);
    version = parser.isSet(versionOption);
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) {
        a.command = positional.front();
        a.positional = positional.mid(1);
    }
    if (parser.isSet(database)) a.database = parser.value(database);
    if (parser.isSet(listen)) a.listen = parser.value(listen);
    if (parser.isSet(name)) a.name = parser.value(name);
    // The flags are written whether given or not, so their absence means false (or true for the
    // access log, which is inverted). Options with a value replace a default only when they are
    // set.
    a.csv = parser.isSet(csv);
    a.server.behindProxy = parser.isSet(behindProxy);
    a.server.publicMetrics = parser.isSet(publicMetrics);
    a.server.accessLog = !parser.isSet(noAccessLog);
    if (parser.isSet(web)) a.server.gameDir = parser.value(web);
    // True when the option is absent, leaving the default in `out`. Text that is no integer, a
    // number too large for an int, or one below `least` sets the error and leaves `out` alone as
    // well.
    const auto number = [&](const QCommandLineOption& o, int& out, int least) {
        if (!parser.isSet(o)) return true;
        bool ok = false;
        const int n = parser.value(o).toInt(&ok);
        if (!ok || n < least) {
            error = QStringLiteral("--%1 needs a number of the right size").arg(o.names().front());
            return false;
        }
        out = n;
        return true;
    };
    // Handled apart from number(), which reads whole numbers only; fractions of a second are
    // allowed here.
    if (parser.isSet(floor)) {
        bool ok = false;
        a.limits.minSecondsPerRound = parser.value(floor).toDouble(&ok);
        if (!ok || a.limits.minSecondsPerRound < 0) {
            error = QStringLiteral("--min-seconds-per-round needs a number of the right size");
            return false;
        }
    }
    // Stops at the first bad option, so `error` names that one. The least value is 0 where zero
    // has a meaning, such as no limit per address or no waiting at a stop, and 1 where zero would
    // leave nothing to work with.
    return number(perMinute, a.service.maxPerMinute, 0) && number(threads, a.server.threads, 1) &&
           number(maxConnections, a.server.maxConnections, 1) &&
           number(perAddress, a.server.maxPerAddress, 0) &&
           number(headTimeout, a.server.headTimeoutSeconds, 1) &&
           number(bodyTimeout, a.server.bodyTimeoutSeconds, 1) &&
           number(idleTimeout, a.server.idleTimeoutSeconds, 1) &&
           number(drainTimeout, a.server.drainTimeoutSeconds, 0);
}

// As many open files as the hard limit allows: each connection is one. The
// connection cap stays below it, with room for the database and the log.
int raiseOpenFiles()
{
    rlimit limit{};
    // Without an answer from the system, 1024 is assumed.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        // Read again because the result of setrlimit() is not checked: what counts is the limit
        // now in force. A second call finds the soft limit at the hard one and only reads it.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    // Capped at 1 << 20 (1048576), so that an unlimited or huge value fits an int and the sums
    // made with it.
    return limit.rlim_cur == RLIM_INFINITY ? 1 << 20
                                           : int(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

bool splitListen(const QString& listen, QString& host, int& port)
{
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8080"
    // gives "[::1]" and 8080, and the brackets are then taken off to leave "::1".
    const qsizetype colon = listen.lastIndexOf(QLatin1Char(':'));
    // Refuses text without a colon and text that begins with its only one, such as ":8080", which
    // names no host.
    if (colon <= 0) return false;
    host = listen.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    port = listen.mid(colon + 1).toInt(&ok);
    // Port 0 is allowed and by convention lets the system choose a free one; serve() prints the
    // port that bind() returns, not the one asked for.
    return ok && port >= 0 && port <= 65535;
}

int serve(board::Store& store, const Arguments& a, const QString& database)
{
    board::Server::Options options = a.server;
    if (a.listen && !splitListen(*a.listen, options.host, options.port))
        return usageError(QStringLiteral("--listen takes HOST:PORT"));
    // Leaves 32 descriptors for everything that is not a client: a limit of 1024 allows at most
    // 992 connections, whatever was asked for. The outer max() keeps at least one under a very
    // small limit.
    options.maxConnections = std::max(1, std::min(options.maxConnections, raiseOpenFiles() - 32));
    // Errors go to standard error, once for each change of the database's health.
    store.watchHealth([](const board::Store::Health& h) {
        if (h.ok)
            std::fprintf(stderr, "quillorn-board: the database is available again\n");
        else
            std::fprintf(stderr, "quillorn-board: the database is unavailable: %s\n",
                         h.reason.toUtf8().constData());
    });
    QElapsedTimer clock;
    // Started before the service is built, because the lambda below copies the clock together with
    // its starting point.
    clock.start();
    board::Service::Options serviceOptions = a.service;
    serviceOptions.limits = a.limits;
    // True only if the page itself is there, the same file without which GameFiles keeps nothing,
    // so the link is not offered when /play/ has no page.
    serviceOptions.playLink =
        QFile::exists(QDir(options.gameDir).filePath(QStringLiteral("quillorn.html")));
    board::Service service(
        store, serviceOptions, [clock] { return clock.elapsed(); },
        [] { return QDate::currentDate(); });
    // Declared after the service its routes use, so it is destroyed before it.
    board::Server server(options);
    board::addBoardRoutes(server, service);
    QString error;
    // A port of 0 signals failure here, with the reason in `error`. Binding comes before the
    // signal thread starts, so this early return leaves no thread unjoined.
    const int port = server.bind(error);
    if (port == 0) {
        std::fprintf(stderr, "quillorn-board: %s\n", error.toUtf8().constData());
        return 1;
    }
    // An IPv6 address needs its brackets back to stand in a URL: "::1" is printed as "[::1]".
    const QString host = options.host.contains(QLatin1Char(':'))
                             ? QLatin1Char('[') + options.host + QLatin1Char(']')
                             : options.host;
    std::printf("quillorn-board: serving http://%s:%d/ from %s\n", host.toUtf8().constData(), port,
                board::Store::displayName(database).toUtf8().constData());
    // Standard output is buffered in blocks when it is not a terminal, so without this a log could
    // show the line only much later.
    std::fflush(stdout);

    // SIGINT and SIGTERM end the server cleanly: they are taken by one thread
    // with sigwait, which drains the server (what waits for the database
    // past the drain timeout is refused, and not stored); the store then
    // closes in order, and an SQLite file is left whole, without its log.
    std::thread signals([&server, &store] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGUSR1);
        int sig = 0;
        // Relies on main() having blocked these three signals in every thread; otherwise one could
        // be delivered elsewhere and end the process by its default action.
        sigwait(&set, &sig);
        // serve() sends this one itself, after run() has returned without a signal from outside.
        // There is nothing to drain then.
        if (sig == SIGUSR1) return server.stop();
        server.drain([&store] { store.abandonWaiting(); });
    });
    const bool ran = server.run();
    // Wakes the thread if it still waits in sigwait(). If SIGINT or SIGTERM got there first, this
    // signal stays blocked and has no effect, and the handle remains valid until the join.
    pthread_kill(signals.native_handle(), SIGUSR1);
    // The thread holds references to `server` and `store`, so it must have ended before this
    // function returns.
    signals.join();
    return ran ? 0 : 1;
}

int backupOrRestore(bool backup, const QString& database, const QString& file)
{
    const QString shown = board::Store::displayName(database);
    std::int64_t entries = 0;
    QString error;
    // Both calls take the source first and the target second, so the database and the file change
    // places between them.
    const bool ok = backup ? board::backup::save(database, file, entries, error)
                           : board::backup::restore(file, database, entries, error);
    if (!ok) {
        std::fprintf(stderr, "quillorn-board: %s %s: %s\n",
                     backup ? "cannot back up" : "cannot restore into", shown.toUtf8().constData(),
                     error.toUtf8().constData());
        return 1;
    }
    // Both formats must take the same arguments in the same order: the count, the database, the
    // file. The count is cast because std::int64_t is not long long on every platform, while
    // "%lld" demands it.
    std::printf(
        backup ? "backed up %lld entries of %s to %s\n" : "restored %lld entries into %s from %s\n",
        static_cast<long long>(entries), shown.toUtf8().constData(), file.toUtf8().constData());
    return 0;
}

} // namespace

// Sets up the signals, reads the command line, and settles help, version, backup and restore
// before a store is opened. The other commands share one store and are told apart at the end by
// name and number of arguments; what matches none of them is a usage error.
int main(int argc, char** argv)
{
    // Blocked here, before any thread starts, so that every thread inherits it.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    // A write to a socket or pipe whose reader has gone then fails with an error code, where the
    // default action would end the whole process.
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLORN_VERSION));
    Arguments a;
    QString error;
    bool help = false;
    bool version = false;
    if (!parse(QCoreApplication::arguments(), a, help, version, error)) return usageError(error);
    // Answered before any database is touched, so both work without one. Help wins if both are
    // asked for.
    if (help || version) {
        std::fputs(help ? board::withDefaults(QString::fromLatin1(kUsage)).toUtf8().constData()
                        : "quillorn-board " QUILLORN_VERSION "\n",
                   stdout);
        return 0;
    }
    if (a.command.isEmpty()) return usageError(QStringLiteral("no command given"));

    // Tests for empty, not for null, so an empty --database also means the default.
    const QString database = a.database.isEmpty() ? board::Store::defaultLocation() : a.database;
    // On connections of their own, beside any server on the database.
    if ((a.command == QLatin1String("backup") || a.command == QLatin1String("restore")) &&
        a.positional.size() == 1)
        return backupOrRestore(a.command == QLatin1String("backup"), database, a.positional[0]);
    board::Store store;
    // A server reads on connections of its own beside the one that writes.
    // The health probe's connection of its own costs what a reader does.
    const int readers =
        a.command == QLatin1String("serve")
            ? std::clamp(raiseOpenFiles() / kDescriptorsPerReader - 1, 1, kMostReaders)
            : 0;
    // With `readers` at 0, as for the keeper's commands, no reader connections are asked for.
    if (!store.open(database, error, readers)) {
        std::fprintf(stderr, "quillorn-board: cannot open %s: %s\n",
                     board::Store::displayName(database).toUtf8().constData(),
                     error.toUtf8().constData());
        return 1;
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    // The context holds references to the store and both streams, which therefore have to be
    // declared before it. The date is taken once, so an import running past midnight judges all
    // its codes by the same day.
    board::keeper::Context c{store, a.limits, QDate::currentDate(), out, err};
    const QString& cmd = a.command;
    const qsizetype n = a.positional.size();
    // The number of arguments is part of each test, so "list 5" matches nothing and reaches the
    // usage error at the end.
    if (cmd == QLatin1String("serve") && n == 0) return serve(store, a, database);
    if (cmd == QLatin1String("add") && n == 1 && !a.name.isNull())
        return board::keeper::add(c, a.name, a.positional[0]);
    if (cmd == QLatin1String("import") && n == 1) {
        QFile file;
        const bool opened =
            a.positional[0] == QLatin1String("-")
                ? file.open(stdin, QIODevice::ReadOnly)
                : (file.setFileName(a.positional[0]), file.open(QIODevice::ReadOnly));
        if (!opened) {
            err << "quillorn-board: cannot read " << a.positional[0] << Qt::endl;
            return 1;
        }
        return board::keeper::import(c, QString::fromUtf8(file.readAll()));
    }
    if (cmd == QLatin1String("list") && n == 0) return board::keeper::list(c);
    if (cmd == QLatin1String("remove") && n == 1) {
        bool ok = false;
        const qint64 id = a.positional[0].toLongLong(&ok);
        // An ID that is no number ends with status 2 as a usage error; a number without an entry
        // ends with 1, from the keeper's remove().
        return ok ? board::keeper::remove(c, id) : usageError(QStringLiteral("remove takes an ID"));
    }
    // Without --csv the command falls through to the usage error, as no other format exists.
    if (cmd == QLatin1String("export") && n == 0 && a.csv) return board::keeper::exportCsv(c);
    return usageError(QStringLiteral("unknown command or wrong arguments: %1").arg(cmd));
}
