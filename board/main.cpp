// SPDX-License-Identifier: MIT
// quillorn-board: the scoreboard's web server and the keeper's commands on its
// database.
#include "board/keeper.h"
#include "board/server.h"
#include "board/service.h"
#include "board/store.h"
#include "scoring/version.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

constexpr char kUsage[] =
    "usage: quillorn-board [options] COMMAND\n"
    "\n"
    "commands:\n"
    "  serve [--listen HOST:PORT]  serve the scoreboard (default 127.0.0.1:8737)\n"
    "  add --name NAME CODE        add one code by hand\n"
    "  import FILE|-               add every code found in saved mails or a list\n"
    "  list                        every entry in rank order\n"
    "  remove ID                   take an entry off the board\n"
    "  export --csv                every entry as CSV on standard output\n"
    "\n"
    "options:\n"
    "  --database PATH|URL         an SQLite file, or postgresql://user@host/db\n"
    "                              (default $XDG_STATE_HOME/quillorn/board.sqlite)\n"
    "  --min-seconds-per-round S   refuse codes faster than this (default 0.25)\n"
    "  --max-per-minute N          submissions per address and minute (default 20, 0: any)\n"
    "  --threads N                 connections served at once (default 128)\n"
    "  --behind-proxy              take the client's address from X-Real-IP\n"
    "  --version                   print the version\n";

struct Arguments {
    QString command;
    QStringList positional;
    QString database;
    QString listen = QStringLiteral("127.0.0.1:8737");
    QString name;
    bool csv = false;
    bool behindProxy = false;
    double floor = 0.25;
    int perMinute = 20;
    int threads = 128;
};

int usageError(const QString& what)
{
    std::fprintf(stderr, "quillorn-board: %s (see --help)\n", what.toUtf8().constData());
    return 2;
}

// Options may come before or after the command.
bool parse(const QStringList& args, Arguments& a, QString& error)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const auto value = [&](QString& out) {
            if (i + 1 >= args.size()) {
                error = arg + QStringLiteral(" needs a value");
                return false;
            }
            out = args[++i];
            return true;
        };
        QString text;
        bool ok = true;
        if (arg == QLatin1String("--database")) {
            ok = value(a.database);
        } else if (arg == QLatin1String("--listen")) {
            ok = value(a.listen);
        } else if (arg == QLatin1String("--name")) {
            ok = value(a.name);
        } else if (arg == QLatin1String("--csv")) {
            a.csv = true;
        } else if (arg == QLatin1String("--behind-proxy")) {
            a.behindProxy = true;
        } else if (arg == QLatin1String("--min-seconds-per-round")) {
            ok = value(text) && ((a.floor = text.toDouble(&ok)), ok) && a.floor >= 0;
        } else if (arg == QLatin1String("--max-per-minute")) {
            ok = value(text) && ((a.perMinute = text.toInt(&ok)), ok) && a.perMinute >= 0;
        } else if (arg == QLatin1String("--threads")) {
            ok = value(text) && ((a.threads = text.toInt(&ok)), ok) && a.threads > 0;
        } else if (arg.startsWith(QLatin1String("--")) || (arg.startsWith('-') && arg != "-")) {
            error = QStringLiteral("unknown option %1").arg(arg);
            return false;
        } else if (a.command.isEmpty()) {
            a.command = arg;
        } else {
            a.positional << arg;
        }
        if (!ok) {
            if (error.isEmpty())
                error = QStringLiteral("%1 needs a number of the right size").arg(arg);
            return false;
        }
    }
    return true;
}

bool splitListen(const QString& listen, QString& host, int& port)
{
    const qsizetype colon = listen.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) return false;
    host = listen.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    port = listen.mid(colon + 1).toInt(&ok);
    return ok && port >= 0 && port <= 65535;
}

int serve(board::Store& store, const Arguments& a, const QString& database)
{
    board::Server::Options options;
    if (!splitListen(a.listen, options.host, options.port))
        return usageError(QStringLiteral("--listen takes HOST:PORT"));
    options.threads = a.threads;
    options.behindProxy = a.behindProxy;
    QElapsedTimer clock;
    clock.start();
    board::Service service(
        store, {.limits = {.minSecondsPerRound = a.floor}, .maxPerMinute = a.perMinute},
        [clock] { return clock.elapsed(); }, [] { return QDate::currentDate(); });
    board::Server server(service, options);
    QString error;
    const int port = server.bind(error);
    if (port == 0) {
        std::fprintf(stderr, "quillorn-board: %s\n", error.toUtf8().constData());
        return 1;
    }
    const QString host = options.host.contains(QLatin1Char(':'))
                             ? QLatin1Char('[') + options.host + QLatin1Char(']')
                             : options.host;
    std::printf("quillorn-board: serving http://%s:%d/ from %s\n", host.toUtf8().constData(), port,
                board::Store::displayName(database).toUtf8().constData());
    std::fflush(stdout);

    // SIGINT and SIGTERM end the server cleanly: they are taken by one thread
    // with sigwait, which stops the listener; the store then closes in order.
    std::thread signals([&server] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGUSR1);
        int sig = 0;
        sigwait(&set, &sig);
        server.stop();
    });
    const bool ran = server.run();
    pthread_kill(signals.native_handle(), SIGUSR1);
    signals.join();
    return ran ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Blocked here, before any thread starts, so that every thread inherits it.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    Arguments a;
    QString error;
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        std::fputs("quillorn-board " QUILLORN_VERSION "\n", stdout);
        return 0;
    }
    if (!parse(args, a, error)) return usageError(error);
    if (a.command.isEmpty()) return usageError(QStringLiteral("no command given"));

    const QString database = a.database.isEmpty() ? board::Store::defaultLocation() : a.database;
    board::Store store;
    if (!store.open(database, error)) {
        std::fprintf(stderr, "quillorn-board: cannot open %s: %s\n",
                     board::Store::displayName(database).toUtf8().constData(),
                     error.toUtf8().constData());
        return 1;
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    board::keeper::Context c{
        store, {.minSecondsPerRound = a.floor}, QDate::currentDate(), out, err};
    const QString& cmd = a.command;
    const qsizetype n = a.positional.size();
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
        return ok ? board::keeper::remove(c, id) : usageError(QStringLiteral("remove takes an ID"));
    }
    if (cmd == QLatin1String("export") && n == 0 && a.csv) return board::keeper::exportCsv(c);
    return usageError(QStringLiteral("unknown command or wrong arguments: %1").arg(cmd));
}
