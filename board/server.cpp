// SPDX-License-Identifier: MIT
#include "board/server.h"

#include "board/access_log.h"
#include "board/game_files.h"
#include "board/metrics.h"

#include <QUrlQuery>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace board {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kMaxHead = 16 * 1024; // request line and fields together
constexpr std::size_t kMaxFields = 100;
constexpr std::size_t kMaxBody = 8 * 1024;
// After an error reply, what the client still sends is read and dropped for
// a moment: closed with unread bytes, the socket would send a reset, and the
// client's system would drop the reply with it. A flood is read at the
// network's pace, so the cap in bytes is high.
constexpr auto kLinger = std::chrono::seconds(1);
constexpr std::size_t kMaxLingerBytes = 16 * 1024 * 1024;

// No page of the board runs a script, takes a frame or comes from elsewhere;
// the game's page says what it needs itself.
constexpr std::string_view kBoardPolicy = "default-src 'self'; frame-ancestors 'none'";
constexpr std::string_view kCommonHeaders = "X-Content-Type-Options: nosniff\r\n"
                                            "Referrer-Policy: no-referrer\r\n"
                                            "X-Frame-Options: DENY\r\n"
                                            "Cache-Control: no-cache\r\n";

std::string_view reason(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Unknown";
    }
}

bool isLoopback(const asio::ip::address& a)
{
    if (a.is_v6() && a.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()).is_loopback();
    return a.is_loopback();
}

Reply plain(int status, const char* text)
{
    return {status, "text/plain; charset=utf-8", QByteArray(text)};
}

// The Date field, formatted once a second on each thread.
std::string_view httpDate()
{
    thread_local std::time_t last = 0;
    thread_local char text[64];
    const std::time_t now = std::time(nullptr);
    if (now != last) {
        std::tm tm{};
        gmtime_r(&now, &tm);
        std::strftime(text, sizeof text, "Date: %a, %d %b %Y %H:%M:%S GMT\r\n", &tm);
        last = now;
    }
    return text;
}

} // namespace

QString Request::param(const char* key) const
{
    const QUrlQuery q(QString::fromUtf8(query.data(), qsizetype(query.size())));
    const QString k = QString::fromLatin1(key);
    return q.hasQueryItem(k) ? q.queryItemValue(k, QUrl::FullyDecoded) : QString();
}

struct Route {
    std::string method;
    std::string path;
    Server::QuickHandler quick;
    Server::Handler wait;
    Server::LaterHandler later;
};

class Server::Impl {
  public:
    // One I/O thread with its own event loop, log buffer and counters.
    struct Shard {
        asio::io_context io{1};
        AccessLog log;
        Metrics::Shard counters;
    };
    class Session;

    Impl(Service& s, Options o)
        : service(s), options(std::move(o)), game(options.gameDir),
          pool(std::size_t(std::max(options.threads, 1)))
    {
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
        for (unsigned i = 0; i < n; ++i)
            shards.push_back(std::make_unique<Shard>());
        for (auto& shard : shards)
            metrics.add(&shard->counters);
    }

    void accept();
    void release(const std::string& address, bool capped)
    {
        open.fetch_sub(1, std::memory_order_relaxed);
        if (!capped) return;
        std::lock_guard lock(addressMutex);
        if (auto it = perAddress.find(address); it != perAddress.end() && --it->second <= 0)
            perAddress.erase(it);
    }
    const Route* find(std::string_view method, std::string_view path, bool& pathKnown) const
    {
        pathKnown = false;
        const Route* best = nullptr;
        for (const Route& r : routes) {
            const bool prefix = r.path.size() > 1 && r.path.back() == '/';
            if (!(prefix ? path.starts_with(r.path) : path == r.path)) continue;
            pathKnown = true;
            if (r.method == method || (method == "HEAD" && r.method == "GET"))
                if (!best || r.path.size() > best->path.size()) best = &r;
        }
        return best;
    }

    // In this order: sessions, destroyed with their shard, give back their
    // place in `perAddress`; the acceptor goes before its shard's loop.
    Service& service;
    Options options;
    GameFiles game;
    std::vector<Route> routes;
    std::atomic<int> open{0};
    // Answers handed to a `later` route and not yet posted back: the I/O
    // loops they are posted to must outlive them.
    int pending = 0;
    std::mutex pendingMutex;
    std::condition_variable pendingDone;
    std::mutex addressMutex;
    std::unordered_map<std::string, int> perAddress;
    Metrics metrics;
    asio::thread_pool pool;
    std::vector<std::unique_ptr<Shard>> shards;
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> retry;
    std::size_t next = 0;
    Clock::time_point lastAcceptComplaint{};
    std::vector<std::thread> threads;
};

class Server::Impl::Session : public std::enable_shared_from_this<Session> {
  public:
    Session(Impl& server, Shard& shard, tcp::socket socket, asio::ip::address peer, bool capped)
        : m_server(server), m_shard(shard), m_stream(std::move(socket)), m_peer(peer),
          m_address(peer.to_string()), m_capped(capped),
          m_peerClient(QString::fromStdString(m_address))
    {}
    ~Session() { m_server.release(m_address, m_capped); }

    void start() { next(true); }

  private:
    using Parser = http::request_parser<http::string_body>;

    // Waits for the first byte of the next request under the idle timeout
    // (the head timeout for the first), then reads its head.
    void next(bool first)
    {
        m_parser.emplace();
        m_parser->header_limit(std::uint32_t(kMaxHead));
        m_parser->body_limit(kMaxBody);
        m_started = {};
        if (m_buffer.size() > 0) return readHead();
        const Options& o = m_server.options;
        m_stream.expires_after(
            std::chrono::seconds(first ? o.headTimeoutSeconds : o.idleTimeoutSeconds));
        m_stream.async_read_some(m_buffer.prepare(2048),
                                 [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                     if (ec) return self->close();
                                     self->m_buffer.commit(n);
                                     self->readHead();
                                 });
    }

    void readHead()
    {
        m_started = Clock::now();
        m_stream.expires_after(std::chrono::seconds(m_server.options.headTimeoutSeconds));
        http::async_read_header(
            m_stream, m_buffer, *m_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHead(ec); });
    }

    void onHead(beast::error_code ec)
    {
        if (ec == http::error::header_limit)
            return refuse(431, plain(431, "The request's head is larger than 16 KiB.\n"));
        // The parser itself refuses a Content-Length above the body limit.
        if (ec == http::error::body_limit)
            return refuse(413, Service::tooLarge(m_parser->is_header_done() &&
                                                 m_parser->get().target().starts_with("/api/")));
        if (ec == beast::error::timeout || ec == http::error::end_of_stream ||
            ec == asio::error::eof || ec == asio::error::connection_reset ||
            ec == http::error::partial_message || ec == asio::error::operation_aborted)
            return close();
        if (ec)
            return refuse(400,
                          plain(400, "The request is not HTTP/1.1 as this server reads it.\n"));

        const auto& req = m_parser->get();
        if (std::size_t(std::distance(req.begin(), req.end())) > kMaxFields)
            return refuse(431, plain(431, "The request has more than 100 header fields.\n"));
        m_method = std::string(req.method_string());
        m_version = req.version();
        const std::string_view target(req.target().data(), req.target().size());
        const std::size_t mark = target.find('?');
        m_path = std::string(target.substr(0, mark));
        m_query =
            mark == std::string_view::npos ? std::string() : std::string(target.substr(mark + 1));
        const bool api = m_path == "/api/submit";
        // A chunked body would have to be read to learn its size; no browser
        // sends a form that way. A body announced as too large is refused
        // before a byte of it is read.
        if (req.find(http::field::transfer_encoding) != req.end())
            return refuse(411, Service::lengthRequired(api));
        if (m_parser->content_length() && *m_parser->content_length() > kMaxBody)
            return refuse(413, Service::tooLarge(api));
        if (m_parser->is_done()) return dispatch();
        if (const auto expect = req.find(http::field::expect);
            expect != req.end() && beast::iequals(expect->value(), "100-continue")) {
            static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            asio::async_write(m_stream, asio::buffer(kContinue),
                              [self = shared_from_this()](beast::error_code e, std::size_t) {
                                  if (e) return self->close();
                                  self->readBody();
                              });
            return;
        }
        readBody();
    }

    void readBody()
    {
        m_stream.expires_after(std::chrono::seconds(m_server.options.bodyTimeoutSeconds));
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec == http::error::body_limit)
                                 return self->refuse(
                                     413, Service::tooLarge(self->m_path == "/api/submit"));
                             if (ec) return self->close();
                             self->dispatch();
                         });
    }

    void dispatch()
    {
        m_stream.expires_never();
        const auto& req = m_parser->get();
        m_keepAlive = req.keep_alive();
        m_fromThisMachine = isLoopback(m_peer);
        m_client = m_peerClient;
        m_logClient = m_address;
        if (m_server.options.behindProxy && m_fromThisMachine) {
            if (const auto real = req.find("X-Real-IP"); real != req.end()) {
                m_client =
                    QString::fromUtf8(real->value().data(),
                                      qsizetype(std::min<std::size_t>(real->value().size(), 64)))
                        .trimmed();
                m_logClient = m_client.toStdString();
                m_fromThisMachine =
                    m_client == QLatin1String("127.0.0.1") || m_client == QLatin1String("::1");
            }
        }
        const auto coding = req.find(http::field::accept_encoding);
        m_request.emplace(Request{m_method, m_path, m_query, req.body(), m_client,
                                  m_fromThisMachine,
                                  coding != req.end() && acceptsGzip(coding->value())});

        bool pathKnown = false;
        const Route* route = m_server.find(m_method, m_path, pathKnown);
        if (!route) {
            Reply r = pathKnown ? plain(405, "This address does not take that method.\n")
                                : m_server.service.notFound();
            return send(std::move(r));
        }
        if (route->quick)
            if (std::optional<Reply> r = route->quick(*m_request)) return send(std::move(*r));
        if (route->later) {
            {
                std::lock_guard lock(m_server.pendingMutex);
                ++m_server.pending;
            }
            return route->later(*m_request, [self = shared_from_this()](Reply r) {
                Impl& server = self->m_server;
                asio::post(self->m_stream.get_executor(),
                           [self, r = std::move(r)]() mutable { self->send(std::move(r)); });
                // Under the lock, so that the server is not gone before it is let go.
                std::lock_guard lock(server.pendingMutex);
                if (--server.pending == 0) server.pendingDone.notify_all();
            });
        }
        if (!route->wait) return send(plain(500, "No answer.\n"));
        asio::post(m_server.pool, [self = shared_from_this(), route] {
            Reply r = route->wait(*self->m_request);
            asio::post(self->m_stream.get_executor(),
                       [self, r = std::move(r)]() mutable { self->send(std::move(r)); });
        });
    }

    // Answers, then closes after a moment of reading what else comes.
    void refuse(int status, Reply reply)
    {
        if (m_method.empty() && m_parser && m_parser->is_header_done())
            m_method = std::string(m_parser->get().method_string());
        reply.status = status;
        m_keepAlive = false;
        send(std::move(reply));
    }

    void send(Reply reply)
    {
        m_reply = std::move(reply);
        const bool head = m_method == "HEAD";
        m_head.clear();
        m_head += "HTTP/1.1 ";
        m_head += std::to_string(m_reply.status);
        m_head += ' ';
        m_head += reason(m_reply.status);
        m_head += "\r\n";
        m_head += httpDate();
        m_head += "Content-Security-Policy: ";
        m_head += m_reply.policy ? std::string_view(m_reply.policy) : kBoardPolicy;
        m_head += "\r\n";
        m_head += kCommonHeaders;
        m_head += m_reply.headers;
        m_head += "Content-Type: ";
        m_head += m_reply.contentType;
        m_head += "\r\nContent-Length: ";
        m_head += std::to_string(m_reply.body.size());
        m_head += m_keepAlive ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
        const std::array<asio::const_buffer, 2> buffers{
            asio::buffer(m_head),
            asio::buffer(m_reply.body.constData(), head ? 0 : std::size_t(m_reply.body.size()))};
        m_stream.expires_after(std::chrono::seconds(m_server.options.bodyTimeoutSeconds));
        asio::async_write(m_stream, buffers,
                          [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              self->sent(ec, n);
                          });
    }

    void sent(beast::error_code ec, std::size_t bytes)
    {
        const auto now = Clock::now();
        const double ms = m_started == Clock::time_point{}
                              ? 0.0
                              : std::chrono::duration<double, std::milli>(now - m_started).count();
        const std::size_t body = bytes > m_head.size() ? bytes - m_head.size() : 0;
        m_shard.counters.count(m_reply.status, ms / 1000.0);
        if (m_server.options.accessLog)
            m_shard.log.add(m_logClient.empty() ? m_address : m_logClient,
                            m_method.empty() ? "-" : m_method, m_path, m_query, m_version,
                            m_reply.status, body, ms);
        m_request.reset();
        m_method.clear();
        m_path.clear();
        m_query.clear();
        m_client.clear();
        m_logClient.clear();
        if (ec) return close();
        if (!m_keepAlive) return linger();
        next(false);
    }

    void linger()
    {
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_buffer.clear();
        m_stream.expires_after(kLinger);
        drain();
    }
    void drain()
    {
        m_stream.async_read_some(m_buffer.prepare(4096),
                                 [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                     self->m_drained += n;
                                     self->m_buffer.clear();
                                     if (ec || self->m_drained > kMaxLingerBytes)
                                         return self->close();
                                     self->drain();
                                 });
    }

    void close()
    {
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        m_stream.close();
    }

    Impl& m_server;
    Shard& m_shard;
    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer{kMaxHead + kMaxBody + 4096};
    std::optional<Parser> m_parser;
    asio::ip::address m_peer;
    std::string m_address;
    bool m_capped;
    Clock::time_point m_started{};
    std::string m_method, m_path, m_query;
    unsigned m_version = 11;
    QString m_peerClient;
    QString m_client;
    std::string m_logClient;
    bool m_fromThisMachine = false;
    bool m_keepAlive = true;
    std::optional<Request> m_request;
    Reply m_reply;
    std::string m_head;
    std::size_t m_drained = 0;
};

void Server::Impl::accept()
{
    Shard& shard = *shards[next++ % shards.size()];
    acceptor->async_accept(shard.io, [this, &shard](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (ec) {
            // Out of descriptors (or memory): the connection waits in the
            // backlog; try again shortly instead of spinning or giving up.
            const auto now = Clock::now();
            if (now - lastAcceptComplaint > std::chrono::seconds(10)) {
                std::fprintf(stderr, "quillorn-board: cannot accept a connection: %s\n",
                             ec.message().c_str());
                lastAcceptComplaint = now;
            }
            retry->expires_after(std::chrono::milliseconds(50));
            retry->async_wait([this](beast::error_code e) {
                if (!e) accept();
            });
            return;
        }
        beast::error_code peerError;
        const tcp::endpoint peer = socket.remote_endpoint(peerError);
        bool ok = !peerError && open.load(std::memory_order_relaxed) < options.maxConnections;
        const bool capped =
            ok && options.maxPerAddress > 0 && !(options.behindProxy && isLoopback(peer.address()));
        const std::string address = ok ? peer.address().to_string() : std::string();
        if (capped) {
            std::lock_guard lock(addressMutex);
            int& n = perAddress[address];
            if (n >= options.maxPerAddress) {
                ok = false;
                if (n == 0) perAddress.erase(address);
            } else {
                ++n;
            }
        }
        if (!ok) {
            // Closed at once: more would cost what the cap is there to save.
            socket.close(peerError);
        } else {
            open.fetch_add(1, std::memory_order_relaxed);
            socket.set_option(tcp::no_delay(true), peerError);
            std::make_shared<Session>(*this, shard, std::move(socket), peer.address(), capped)
                ->start();
        }
        accept();
    });
}

Server::Server(Service& service, Options options)
    : m_impl(std::make_unique<Impl>(service, std::move(options)))
{
    Service& s = service;
    const auto always = [](std::function<Reply()> f) {
        return [f = std::move(f)](const Request&) { return std::optional<Reply>(f()); };
    };
    route(
        "GET", "/", [&s](const Request&) { return s.cachedTopPage(); },
        [&s](const Request&) { return s.topPage(); });
    route("GET", "/style.css", always([&s] { return s.styleSheet(); }));
    route("GET", "/submit", always([&s] { return s.submitForm(); }));
    route("POST", "/submit", {}, [&s](const Request& r) {
        return s.submitFromForm(QByteArray::fromStdString(r.body), r.client);
    });
    route("POST", "/api/submit", {}, [&s](const Request& r) {
        return s.submitFromApi(QByteArray::fromStdString(r.body), r.client);
    });
    routeLater("GET", "/scores.json", [&s](const Request& r, std::function<void(Reply)> send) {
        s.scores(r.param("offset"), r.param("limit"), r.param("after"), std::move(send));
    });
    route("GET", "/healthz", always([&s] { return s.health(); }));
    if (!m_impl->game.empty()) {
        const GameFiles& game = m_impl->game;
        route("GET", "/play/", [&game, &s](const Request& r) {
            std::optional<Reply> file = game.reply(r.path.substr(6), r.acceptsGzip);
            return file ? *file : s.notFound();
        });
    }
    Impl& impl = *m_impl;
    route("GET", "/metrics", [&impl, &s](const Request& r) -> std::optional<Reply> {
        if (!r.fromThisMachine && !impl.options.publicMetrics) return s.notFound();
        return Reply{200, "text/plain; version=0.0.4; charset=utf-8",
                     impl.metrics.text(s.counts(), s.storeHealthy(), impl.open.load())};
    });
}

Server::~Server()
{
    stop();
    for (std::thread& t : m_impl->threads)
        if (t.joinable()) t.join();
    m_impl->pool.join();
    std::unique_lock lock(m_impl->pendingMutex);
    m_impl->pendingDone.wait(lock, [this] { return m_impl->pending == 0; });
}

void Server::route(std::string method, std::string path, QuickHandler quick, Handler wait)
{
    m_impl->routes.push_back(
        {std::move(method), std::move(path), std::move(quick), std::move(wait)});
}

void Server::routeLater(std::string method, std::string path, LaterHandler later)
{
    m_impl->routes.push_back({std::move(method), std::move(path), {}, {}, std::move(later)});
}

int Server::bind(QString& error)
{
    Impl& impl = *m_impl;
    const auto fail = [&](const std::string& why) {
        error = QStringLiteral("cannot listen on %1 port %2: %3")
                    .arg(impl.options.host)
                    .arg(impl.options.port)
                    .arg(QString::fromStdString(why));
        return 0;
    };
    beast::error_code ec;
    tcp::resolver resolver(impl.shards.front()->io);
    const auto found =
        resolver.resolve(impl.options.host.toStdString(), std::to_string(impl.options.port),
                         tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || found.empty()) return fail(ec ? ec.message() : "no such address");
    const tcp::endpoint endpoint = *found.begin();
    impl.acceptor.emplace(impl.shards.front()->io);
    impl.acceptor->open(endpoint.protocol(), ec);
    if (!ec) impl.acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) impl.acceptor->bind(endpoint, ec);
    if (!ec) impl.acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return fail(ec.message());
    impl.retry.emplace(impl.shards.front()->io);
    return impl.acceptor->local_endpoint().port();
}

bool Server::run()
{
    Impl& impl = *m_impl;
    if (!impl.acceptor) return false;
    impl.accept();
    for (auto& shard : impl.shards)
        shard->log.start(shard->io);
    for (std::size_t i = 1; i < impl.shards.size(); ++i)
        impl.threads.emplace_back([&io = impl.shards[i]->io] {
            const auto work = asio::make_work_guard(io);
            io.run();
        });
    {
        const auto work = asio::make_work_guard(impl.shards.front()->io);
        impl.shards.front()->io.run();
    }
    for (std::thread& t : impl.threads)
        t.join();
    impl.threads.clear();
    for (auto& shard : impl.shards)
        shard->log.flush();
    return true;
}

void Server::stop()
{
    for (auto& shard : m_impl->shards)
        shard->io.stop();
}

} // namespace board
