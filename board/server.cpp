// SPDX-License-Identifier: MIT
#include "board/server.h"

#include "board/service.h"

#include <httplib.h>

namespace board {

namespace {

constexpr std::size_t kMaxBody = 8 * 1024;

void send(httplib::Response& res, const Reply& reply)
{
    res.status = reply.status;
    res.set_content(reply.body.constData(), static_cast<std::size_t>(reply.body.size()),
                    reply.contentType);
}

QString param(const httplib::Request& req, const char* key)
{
    return req.has_param(key) ? QString::fromStdString(req.get_param_value(key)) : QString();
}

bool isLoopback(const std::string& address)
{
    return address == "127.0.0.1" || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

} // namespace

Server::Server(Service& service, Options options)
    : m_service(service), m_options(std::move(options)), m_http(std::make_unique<httplib::Server>())
{
    httplib::Server& http = *m_http;
    const int threads = std::max(m_options.threads, 2);
    http.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    http.set_read_timeout(m_options.timeoutSeconds, 0);
    http.set_write_timeout(m_options.timeoutSeconds, 0);
    http.set_keep_alive_timeout(m_options.timeoutSeconds);
    http.set_keep_alive_max_count(100000);
    http.set_tcp_nodelay(true);
    http.set_payload_max_length(kMaxBody);
    // No page of the board runs a script, takes a frame or comes from elsewhere.
    http.set_default_headers({
        {"Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"X-Frame-Options", "DENY"},
        {"Cache-Control", "no-cache"},
    });

    // A body announced as too large is refused before a byte of it is read;
    // the connection closes, as what follows would not be a request.
    http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        // A chunked body would have to be read to learn its size; no browser
        // sends a form that way.
        if (req.has_header("Transfer-Encoding")) {
            send(res, Service::lengthRequired(req.path == "/api/submit"));
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string length = req.get_header_value("Content-Length");
        char* end = nullptr;
        const unsigned long long n = length.empty() ? 0 : std::strtoull(length.c_str(), &end, 10);
        if (length.empty() || (end && *end == '\0' && n <= kMaxBody))
            return httplib::Server::HandlerResponse::Unhandled;
        send(res, Service::tooLarge(req.path == "/api/submit"));
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    });
    http.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (res.status == 404)
            send(res, m_service.notFound());
        else if (res.status == 413)
            send(res, Service::tooLarge(req.path == "/api/submit"));
    });

    const auto client = [this](const httplib::Request& req) {
        if (m_options.behindProxy && isLoopback(req.remote_addr) && req.has_header("X-Real-IP"))
            return QString::fromStdString(req.get_header_value("X-Real-IP"));
        return QString::fromStdString(req.remote_addr);
    };
    const auto body = [](const httplib::Request& req) {
        return QByteArray(req.body.data(), static_cast<qsizetype>(req.body.size()));
    };

    http.Get("/", [this](const httplib::Request&, httplib::Response& res) {
        send(res, m_service.topPage());
    });
    http.Get("/style.css", [this](const httplib::Request&, httplib::Response& res) {
        send(res, m_service.styleSheet());
    });
    http.Get("/submit", [this](const httplib::Request&, httplib::Response& res) {
        send(res, m_service.submitForm());
    });
    http.Post("/submit", [this, client, body](const httplib::Request& req, httplib::Response& res) {
        send(res, m_service.submitFromForm(body(req), client(req)));
    });
    http.Post("/api/submit",
              [this, client, body](const httplib::Request& req, httplib::Response& res) {
                  send(res, m_service.submitFromApi(body(req), client(req)));
              });
    http.Get("/scores.json", [this](const httplib::Request& req, httplib::Response& res) {
        send(res, m_service.scores(param(req, "offset"), param(req, "limit")));
    });
    http.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        send(res, m_service.health());
    });
}

Server::~Server() = default;

int Server::bind(QString& error)
{
    const std::string host = m_options.host.toStdString();
    int port = m_options.port;
    if (port == 0) {
        port = m_http->bind_to_any_port(host);
    } else if (!m_http->bind_to_port(host, port)) {
        port = -1;
    }
    if (port <= 0) {
        error =
            QStringLiteral("cannot listen on %1 port %2").arg(m_options.host).arg(m_options.port);
        return 0;
    }
    return port;
}

bool Server::run()
{
    return m_http->listen_after_bind();
}

void Server::stop()
{
    m_http->stop();
}

} // namespace board
