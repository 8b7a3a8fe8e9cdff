// SPDX-License-Identifier: MIT
#pragma once

#include "board/service.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace board {

// A request as the routes see it, once the front has read and checked it.
struct Request {
    std::string_view method;
    std::string_view path;
    std::string_view query; // after '?', undecoded
    const std::string& body;
    QString client;       // the address a rate limit counts
    bool fromThisMachine; // the client is on loopback, behind a proxy or not
    bool acceptsGzip;     // Accept-Encoding takes gzip

    // One value of the query, decoded; null when absent.
    QString param(const char* key) const;
};

// The board's HTTP front on Boost.Beast: a few I/O threads serve every
// connection from events, so an idle or slow client costs a socket and a
// timer, never a thread. Routes that wait for the database run on a pool of
// their own, or hand their reply back from the thread that read it. Every connection is under limits: the size of its head, the
// time for the head, the body and between requests, and how many one address
// may hold.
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
        bool publicMetrics = false;  // /metrics for every client, not only this machine's
        bool accessLog = true;       // one line per request on standard output
        // The game built for browsers, served at /play/ when this folder holds it.
        QString gameDir = QStringLiteral("/usr/share/quillorn-web");
    };
    // Runs inline on an I/O thread and must never wait: a reply, or nothing
    // to hand the request to the route's waiting handler instead.
    using QuickHandler = std::function<std::optional<Reply>(const Request&)>;
    // Runs on the pool and may wait for the database.
    using Handler = std::function<Reply(const Request&)>;
    // Starts the answer and returns at once; the reply is given to `send`
    // later, from any thread.
    using LaterHandler = std::function<void(const Request&, std::function<void(Reply)> send)>;

    Server(Service& service, Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Before bind(): one more route. A path ending in '/' takes everything
    // under it. GET routes answer HEAD too.
    void route(std::string method, std::string path, QuickHandler quick, Handler wait = {});
    void routeLater(std::string method, std::string path, LaterHandler later);

    // The port listened on, or 0 with `error` set.
    int bind(QString& error);
    // Serves until stop(), from any thread.
    bool run();
    void stop();

  private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace board
