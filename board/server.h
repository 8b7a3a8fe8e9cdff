// SPDX-License-Identifier: MIT
#pragma once

#include "board/routes.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace board {

class GameFiles;
struct SubmissionCounts;

// The board's HTTP front on Boost.Beast: it listens, accepts connections
// within the caps, and runs a few I/O threads that serve every connection
// (a session) from events, so an idle or slow client costs a socket and a
// timer, never a thread. Routes that wait for the database run on a pool of
// their own, or hand their reply back from the thread that read it. Every
// connection is under limits: the size of its head, the time for the head,
// the body and between requests, and how many one address may hold.
class Server {
  public:
    struct Options {
        QString host = QStringLiteral("127.0.0.1");
        int port = 8737; // 0: any free port
        // Requests that may wait for the database at once; their writes
        // share transactions, so more of them make submissions cheaper.
        int threads = 64;
        // Behind a reverse proxy on this machine, the client is the address
        // the proxy passes in X-Real-IP, and the proxy has no connection cap.
        bool behindProxy = false;
        int headTimeoutSeconds = 10; // from the first byte of a request to its end of head
        int bodyTimeoutSeconds = 10;
        int idleTimeoutSeconds = 15; // between requests on a kept-alive connection
        int maxConnections = 12288;  // lowered to what the open-files limit allows
        int maxPerAddress = 256;     // 0: no cap
        // A stop lets the requests under way finish for this long.
        int drainTimeoutSeconds = 10;
        bool publicMetrics = false; // /metrics for every client, not only this machine's
        bool accessLog = true;      // one line per request on standard output
        // The game built for browsers, served at /play/ when this folder holds it.
        QString gameDir = QStringLiteral("/usr/share/quillorn-web");
    };
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    const Options& options() const;
    // Before bind(): the table that routes go into (see addBoardRoutes).
    Routes& routes();
    // The game for browsers from Options::gameDir; empty where it is missing.
    const GameFiles& game() const;
    // /metrics: the server's counters, with the submissions beside them.
    QByteArray metrics(const SubmissionCounts& submissions, bool storeUp) const;

    // The port listened on, or 0 with `error` set.
    int bind(QString& error);
    // Serves until stop(), from any thread.
    bool run();
    void stop();
    // A clean stop, from any thread: no new connection is taken, idle ones
    // close, the requests under way are answered (each on a closing
    // connection), for at most the drain timeout; then `giveUp` runs, which
    // should make what still waits answer at once, and the server stops.
    void drain(const std::function<void()>& giveUp);

  private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace board
