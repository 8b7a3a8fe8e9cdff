// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

namespace httplib {
class Server;
}

namespace board {

class Service;

// The board's HTTP front: routes, limits and the headers every reply carries.
class Server {
  public:
    struct Options {
        QString host = QStringLiteral("127.0.0.1");
        int port = 8737; // 0: any free port
        // Each connection holds one worker while it is being read, so a few
        // slow clients leave the others plenty.
        int threads = 128;
        // Behind a reverse proxy on this machine, the client is the address
        // the proxy passes in X-Real-IP.
        bool behindProxy = false;
        int timeoutSeconds = 5;
    };

    Server(Service& service, Options options);
    ~Server();

    // The port listened on, or 0 with `error` set.
    int bind(QString& error);
    // Serves until stop(), from any thread.
    bool run();
    void stop();

  private:
    Service& m_service;
    Options m_options;
    std::unique_ptr<httplib::Server> m_http;
};

} // namespace board
