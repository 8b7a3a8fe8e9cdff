// SPDX-License-Identifier: MIT
#include "board/server.h"

#include "board/client_address.h"
#include "board/game_files.h"
#include "board/metrics.h"
#include "board/session.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

namespace board {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using error_code = boost::system::error_code;

class Server::Impl {
  public:
    explicit Impl(Options o)
        : options(std::move(o)), game(options.gameDir), sessions(options, routes)
    {
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
        for (unsigned i = 0; i < n; ++i)
            shards.push_back(std::make_unique<Shard>());
        for (auto& shard : shards)
            metrics.add(&shard->counters);
    }

    void accept();
    // Closes the longest idle connection of the thread that has the most.
    void evictIdle();

    // In this order: sessions, destroyed with their shard, give back their
    // place in `sessions`; the acceptor goes before its shard's loop.
    Options options;
    Routes routes;
    GameFiles game;
    Metrics metrics;
    Sessions sessions;
    std::vector<std::unique_ptr<Shard>> shards;
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> retry;
    std::size_t next = 0;
    Clock::time_point lastAcceptComplaint{};
    std::vector<std::thread> threads;
};

void Server::Impl::accept()
{
    Shard& shard = *shards[next++ % shards.size()];
    acceptor->async_accept(shard.io, [this, &shard](error_code ec, tcp::socket socket) {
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
            retry->async_wait([this](error_code e) {
                if (!e) accept();
            });
            return;
        }
        // Slots running short: idle connections make room, the longest idle
        // first, so that sockets held open and silent never lock a visitor
        // out. A few slots above the mark let him in while one closes.
        const int max = options.maxConnections;
        if (sessions.open() >= max - std::max(1, max / 16)) evictIdle();
        error_code peerError;
        const tcp::endpoint peer = socket.remote_endpoint(peerError);
        // A dual-stack socket reports IPv4 clients as ::ffff:a.b.c.d; each is
        // counted as its IPv4 address, as the proxy's X-Real-IP gives it.
        const asio::ip::address from = unmapped(peer.address());
        const bool capped =
            !peerError && options.maxPerAddress > 0 && !(options.behindProxy && from.is_loopback());
        if (peerError || !sessions.admit(from.to_string(), capped)) {
            // Closed at once: more would cost what the cap is there to save.
            socket.close(peerError);
        } else {
            socket.set_option(tcp::no_delay(true), peerError);
            startSession(sessions, shard, std::move(socket), from, capped);
        }
        accept();
    });
}

void Server::Impl::evictIdle()
{
    Shard* most = nullptr;
    for (auto& shard : shards)
        if (!most || shard->idleCount.load() > most->idleCount.load()) most = shard.get();
    if (most->idleCount.load() == 0) return;
    asio::post(most->io, [most] {
        if (!most->idle.empty()) most->idle.front().closeIdle();
    });
}

Server::Server(Options options) : m_impl(std::make_unique<Impl>(std::move(options))) {}

Server::~Server()
{
    stop();
    for (std::thread& t : m_impl->threads)
        if (t.joinable()) t.join();
    m_impl->sessions.pool.join();
    m_impl->sessions.waitForLater();
}

const Server::Options& Server::options() const { return m_impl->options; }

Routes& Server::routes() { return m_impl->routes; }

const GameFiles& Server::game() const { return m_impl->game; }

QByteArray Server::metrics(const SubmissionCounts& submissions, bool storeUp) const
{
    return m_impl->metrics.text(submissions, storeUp, m_impl->sessions.open());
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
    error_code ec;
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

// Needs a successful bind() first, and returns false without one. It then blocks until stop(),
// with the calling thread serving the first shard and one new thread each of the others.
bool Server::run()
{
    Impl& impl = *m_impl;
    if (!impl.acceptor) return false;
    impl.accept();
    for (auto& shard : impl.shards)
        shard->log.start(shard->io);
    for (std::size_t i = 1; i < impl.shards.size(); ++i)
        impl.threads.emplace_back([&io = impl.shards[i]->io] {
            // Without the guard, run() would return as soon as the shard had nothing to do, for
            // instance before its first connection.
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
    // The threads have ended, so nothing adds to the logs while their last lines are written out.
    for (auto& shard : impl.shards)
        shard->log.flush();
    return true;
}

void Server::drain(const std::function<void()>& giveUp)
{
    Impl& impl = *m_impl;
    impl.sessions.startDraining();
    asio::post(impl.shards.front()->io, [&impl] {
        error_code ignored;
        if (impl.acceptor) impl.acceptor->close(ignored);
        if (impl.retry) impl.retry->cancel();
    });
    for (auto& shard : impl.shards)
        asio::post(shard->io, [s = shard.get()] {
            while (!s->idle.empty())
                s->idle.front().closeIdle();
        });
    const auto timeout = std::chrono::seconds(impl.options.drainTimeoutSeconds);
    if (!impl.sessions.waitForAllClosed(timeout)) {
        giveUp();
        // The answers of those that gave up on their wait go out.
        impl.sessions.waitForAllClosed(std::chrono::seconds(2));
    }
    stop();
}

// May be called from another thread. Handlers still queued are not run, so open connections are
// dropped, not finished. The loops are not restarted, so a later run() would return at once.
void Server::stop()
{
    for (auto& shard : m_impl->shards)
        shard->io.stop();
}

} // namespace board
