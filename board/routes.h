// SPDX-License-Identifier: MIT
#pragma once

#include "board/service.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace board {

class Server;

// A request as the routes see it, once the session has read and checked it.
struct Request {
    std::string_view method;
    std::string_view path;
    std::string_view query; // after '?', undecoded
    const std::string& body;
    QString client;       // the address a rate limit counts
    bool fromThisMachine; // the client is on loopback, behind a proxy or not
    bool acceptsGzip;     // Accept-Encoding takes gzip
    std::chrono::steady_clock::time_point received; // when its head began to arrive
    std::string_view acceptEncoding;

    // One value of the query, decoded; null when absent.
    QString param(const char* key) const;
};

// One address the board answers, and where its answer is made.
struct Route {
    enum class Kind {
        // On the I/O thread, never waiting; when it gives no reply, `wait`
        // answers on the pool instead.
        Quick,
        // On the pool: it may wait for the database.
        Wait,
        // Starts the answer and returns at once; the reply is handed back
        // later, from any thread.
        Later,
    };
    using QuickHandler = std::function<std::optional<Reply>(const Request&)>;
    using Handler = std::function<Reply(const Request&)>;
    using LaterHandler = std::function<void(const Request&, std::function<void(Reply)> send)>;

    std::string method; // a GET route answers HEAD too
    std::string path;   // ending in '/': everything under it
    Kind kind = Kind::Quick;
    // Its answers are JSON, and so are the session's refusals of its requests
    // (a body too large, a chunked one).
    bool json = false;
    QuickHandler quick;
    Handler wait;
    LaterHandler later;
};

// The routes of one server, looked up for every request.
class Routes {
  public:
    void add(Route route);
    // The route with the longest path that takes the request; none with
    // `pathKnown` set when the path has routes, only not for this method.
    const Route* find(std::string_view method, std::string_view path, bool& pathKnown) const;
    // Whether the route at `path`, for any method, answers in JSON.
    bool json(std::string_view path) const;
    // Where no route has the path.
    Reply notFound() const { return m_notFound ? m_notFound() : Reply{404}; }
    void setNotFound(std::function<Reply()> notFound) { m_notFound = std::move(notFound); }

  private:
    std::vector<Route> m_routes;
    std::function<Reply()> m_notFound;
};

// Every address of the board, in one table: a new one is a row there.
void addBoardRoutes(Server& server, Service& service);

} // namespace board
