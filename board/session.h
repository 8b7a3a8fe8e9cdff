// SPDX-License-Identifier: MIT
#pragma once

#include "board/access_log.h"
#include "board/metrics.h"
#include "board/routes.h"
#include "board/server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/intrusive/list.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

// A connection waiting for the first byte of its next request, which the
// server may close to make room or to stop.
// In a list through links of its own: going idle and back, once a request,
// allocates nothing.
class IdleSession : public boost::intrusive::list_base_hook<> {
  public:
    virtual void closeIdle() = 0;

  protected:
    ~IdleSession() = default;
};

// One I/O thread with its own event loop, log buffer and counters.
struct Shard {
    // Its idle connections, the longest idle first; on its own thread only.
    // Before the loop, whose handlers hold the sessions, so that it outlives them.
    boost::intrusive::list<IdleSession, boost::intrusive::constant_time_size<false>> idle;
    std::atomic<int> idleCount{0};
    boost::asio::io_context io{1};
    AccessLog log;
    Metrics::Shard counters;
};

// What the sessions of one server share: its options and routes, the pool
// that waiting routes run on, and the counts of connections that the caps
// are kept by.
class Sessions {
  public:
    Sessions(const Server::Options& options, const Routes& routes);

    const Server::Options& options;
    const Routes& routes;
    boost::asio::thread_pool pool;

    // Whether one more connection from `address` may open; `capped`: it
    // counts against the cap per address.
    bool admit(const std::string& address, bool capped);
    void release(const std::string& address, bool capped);
    int open() const { return m_open.load(std::memory_order_relaxed); }

    // Stopping: connections take no further request after the one they
    // are on, and idle ones close. Waits, at most `timeout`, for the last.
    void startDraining() { m_draining.store(true); }
    bool draining() const { return m_draining.load(std::memory_order_relaxed); }
    bool waitForAllClosed(std::chrono::milliseconds timeout);

    // Around an answer handed to a `later` route: the I/O loops it is
    // posted back to must outlive it, so the server waits for the last.
    void laterStarted();
    void laterPosted();
    void waitForLater();

  private:
    std::atomic<int> m_open{0};
    std::atomic<bool> m_draining{false};
    std::mutex m_closedMutex;
    std::condition_variable m_closed;
    std::mutex m_addressMutex;
    std::unordered_map<std::string, int> m_perAddress;
    int m_pending = 0;
    std::mutex m_pendingMutex;
    std::condition_variable m_pendingDone;
};

// Whether the address is this machine's, IPv4 in IPv6 included.
bool isLoopback(const boost::asio::ip::address& address);

// Serves one accepted connection on `shard` until it closes: request after
// request, each under the head, body and idle timeouts, pipelined ones in
// order. The connection was admitted; it is released when it ends.
void startSession(Sessions& sessions, Shard& shard, boost::asio::ip::tcp::socket socket,
                  const boost::asio::ip::address& peer, bool capped);

} // namespace board
