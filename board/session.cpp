// SPDX-License-Identifier: MIT
#include "board/session.h"

#include "board/client_address.h"
#include "board/game_files.h"
#include "board/http_cache.h"
#include "board/request_limits.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>

#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>

namespace board {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using limits::kMaxBody;
using limits::kMaxFields;
using limits::kMaxHead;

namespace {

// After an error reply, what the client still sends is read and dropped for
// a moment: closed with unread bytes, the socket would send a reset, and the
// client's system would drop the reply with it. A flood is read at the
// network's pace, so the cap in bytes is high.
constexpr auto kLinger = std::chrono::seconds(1);
// Counted over the whole connection in m_drained. Going past it ends the reading at once, even if
// the second has not run out.
constexpr std::size_t kMaxLingerBytes = 16 * 1024 * 1024;

// No page of the board runs a script, takes a frame or comes from elsewhere;
// the game's page says what it needs itself.
constexpr std::string_view kBoardPolicy = "default-src 'self'; frame-ancestors 'none'";
// Each line ends in its own CRLF, since send() appends the block to the head as it stands.
constexpr std::string_view kCommonHeaders = "X-Content-Type-Options: nosniff\r\n"
                                            "Referrer-Policy: no-referrer\r\n"
                                            "X-Frame-Options: DENY\r\n";

Reply plain(int status, QByteArray text) { return {status, "text/plain; charset=utf-8", text}; }

Reply headTooLarge()
{
    // Built on the first call only; the replies after that share the text's data instead of
    // formatting it again.
    static const QByteArray text = "The request's head is larger than " +
                                   QByteArray::number(qulonglong(kMaxHead / 1024)) + " KiB.\n";
    return plain(431, text);
}

Reply tooManyFields()
{
    static const QByteArray text = "The request has more than " +
                                   QByteArray::number(qulonglong(kMaxFields)) + " header fields.\n";
    return plain(431, text);
}

// The Date field, formatted once a second on each thread.
std::string_view httpDate()
{
    // Starts at 0, so the first call on a thread always formats. The view returned points into
    // this thread's buffer and holds until a call in a later second writes over it; send() copies
    // it into the head at once.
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

// Runs one connection as a chain of handlers: next, readHead, onHead, perhaps readBody, then
// dispatch, send and sent, which goes back to next or on to linger. Each pending handler holds a
// shared pointer to the session, so it lives while something is outstanding and is destroyed when
// the last handler goes. The fields need no lock because they change on the shard's thread only;
// routes that answer elsewhere post their reply back to it.
class Session : public std::enable_shared_from_this<Session>, public IdleSession {
  public:
    Session(Sessions& sessions, Shard& shard, tcp::socket socket, asio::ip::address peer,
            bool capped)
        : m_sessions(sessions), m_shard(shard), m_stream(std::move(socket)), m_peer(peer),
          m_address(peer.to_string()), m_capped(capped),
          m_peerClient(QString::fromStdString(m_address))
    {}
    ~Session()
    {
        // A session can also go while idle, when the loop is destroyed with its pending read. It
        // must unlink itself then, or the shard's list would point at freed memory.
        leaveIdle();
        m_sessions.release(m_address, m_capped);
    }

    // Accepted on another thread: the session runs on its own shard's.
    void start()
    {
        // The idle list and the stream belong to the shard's thread, so nothing is touched before
        // the post. The captured pointer is what keeps the new session alive until then.
        asio::post(m_stream.get_executor(), [self = shared_from_this()] { self->next(true); });
    }

    // To be called on the shard's thread. Closing the socket ends the pending read with an error,
    // and its handler calls leaveIdle() again, which finds m_idle false and does nothing.
    void closeIdle() override
    {
        leaveIdle();
        beast::error_code ignored;
        m_stream.socket().close(ignored);
    }

  private:
    using Parser = http::request_parser<http::string_body>;

    // Waits for the first byte of the next request under the idle timeout
    // (the head timeout for the first), then reads its head.
    void next(bool first)
    {
        // A Beast parser reads a single message, so each request gets a new one and the limits are
        // set again. m_buffer is kept: it may hold the start of the next request.
        m_parser.emplace();
        m_parser->header_limit(std::uint32_t(kMaxHead));
        m_parser->body_limit(kMaxBody);
        m_started = {};
        // Bytes already here belong to a pipelined request. Waiting for the socket first could
        // wait for a client that has sent all it means to send.
        if (m_buffer.size() > 0) return readHead();
        if (m_sessions.draining()) return close();
        const Server::Options& o = m_sessions.options;
        m_stream.expires_after(
            std::chrono::seconds(first ? o.headTimeoutSeconds : o.idleTimeoutSeconds));
        // Added at the back, which keeps the longest idle at the front. The list, m_idle and
        // idleCount change together here and in leaveIdle().
        m_shard.idle.push_back(*this);
        m_idle = true;
        m_shard.idleCount.fetch_add(1, std::memory_order_relaxed);
        m_stream.async_read_some(m_buffer.prepare(2048),
                                 [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                     // Before anything else, so that the server no longer finds
                                     // the session in the idle list once a request has begun.
                                     self->leaveIdle();
                                     if (ec) return self->close();
                                     self->m_buffer.commit(n);
                                     self->readHead();
                                 });
    }

    void readHead()
    {
        // Time is counted from the request's first bytes, or from a pipelined request's turn, so
        // the wait between requests is not part of its duration.
        m_started = Clock::now();
        // One deadline for the whole head, in place of the idle one: bytes that trickle in do not
        // extend it.
        m_stream.expires_after(std::chrono::seconds(m_sessions.options.headTimeoutSeconds));
        http::async_read_header(
            m_stream, m_buffer, *m_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHead(ec); });
    }

    // Whether the route at the request's path answers in JSON, for the
    // refusals made here.
    bool json(std::string_view target) const
    {
        // Without a question mark, find() gives npos and substr() the whole target; "/a?b=1" gives
        // "/a".
        return m_sessions.routes.json(target.substr(0, target.find('?')));
    }

    void onHead(beast::error_code ec)
    {
        if (ec == http::error::header_limit) return refuse(headTooLarge());
        // The parser itself refuses a Content-Length above the body limit.
        if (ec == http::error::body_limit)
            return refuse(
                Service::tooLarge(m_parser->is_header_done() && json(m_parser->get().target())));
        // The client is gone, too slow or cut off in mid-message, or the socket was closed here:
        // there is no one to answer, so nothing is sent or logged.
        if (ec == beast::error::timeout || ec == http::error::end_of_stream ||
            ec == asio::error::eof || ec == asio::error::connection_reset ||
            ec == http::error::partial_message || ec == asio::error::operation_aborted)
            return close();
        if (ec) return refuse(plain(400, "The request is not HTTP/1.1 as this server reads it.\n"));

        const auto& req = m_parser->get();
        // The fields are counted by walking them, and a name sent twice counts twice.
        if (std::size_t(std::distance(req.begin(), req.end())) > kMaxFields)
            return refuse(tooManyFields());
        // Method, path and query are set before the refusals below, which need them: send() looks
        // at the method to leave out a HEAD's body, and sent() logs all three.
        m_method = std::string(req.method_string());
        m_version = req.version();
        const std::string_view target(req.target().data(), req.target().size());
        const std::size_t mark = target.find('?');
        m_path = std::string(target.substr(0, mark));
        // "/a?b=1" gives the query "b=1"; "/a?" and "/a" both give an empty one.
        m_query =
            mark == std::string_view::npos ? std::string() : std::string(target.substr(mark + 1));
        // A chunked body would have to be read to learn its size; no browser
        // sends a form that way. A body announced as too large is refused
        // before a byte of it is read.
        if (req.find(http::field::transfer_encoding) != req.end())
            return refuse(Service::lengthRequired(m_sessions.routes.json(m_path)));
        if (m_parser->content_length() && *m_parser->content_length() > kMaxBody)
            return refuse(Service::tooLarge(m_sessions.routes.json(m_path)));
        // A request without a body, such as a plain GET, is complete with its head.
        if (m_parser->is_done()) return dispatch();
        if (const auto expect = req.find(http::field::expect);
            expect != req.end() && beast::iequals(expect->value(), "100-continue")) {
            // The client holds its body back until this line comes. It is sent only after the
            // checks above, so a refused body need not be sent at all. The text is static because
            // the write outlasts this call.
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
        // The body gets a deadline of its own, however much of the head's was used up.
        m_stream.expires_after(std::chrono::seconds(m_sessions.options.bodyTimeoutSeconds));
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec == http::error::body_limit)
                                 return self->refuse(
                                     Service::tooLarge(self->m_sessions.routes.json(self->m_path)));
                             // A body that breaks off or comes too slowly ends the connection
                             // without a reply.
                             if (ec) return self->close();
                             self->dispatch();
                         });
    }

    // Who asked: the peer, or behind a proxy on this machine the address
    // the proxy passes, counted and logged the one way it is written. False
    // when that is no address: it is never counted as some client, nor as
    // this machine.
    bool identifyClient(const http::request<http::string_body>& req)
    {
        // What holds for a direct connection is set first; the header may replace it further down.
        m_fromThisMachine = isLoopback(m_peer);
        m_client = m_peerClient;
        m_logClient = m_address;
        // The header counts only when the server is set to run behind a proxy and the peer is on
        // this machine. From anyone else it is the client's own claim and is ignored.
        if (!m_sessions.options.behindProxy || !m_fromThisMachine) return true;
        const auto real = req.find("X-Real-IP");
        if (real == req.end()) return true;
        const std::optional<std::string> client = canonicalAddress(real->value());
        // Cleared before the address is checked, so that a header that does not parse leaves no
        // request marked as this machine's.
        m_fromThisMachine = false;
        if (!client) return false;
        m_logClient = *client;
        m_client = QString::fromStdString(*client);
        // This make_address throws on text that is no address, so it relies on canonicalAddress()
        // returning one that parses.
        m_fromThisMachine = isLoopback(asio::ip::make_address(*client));
        return true;
    }

    void dispatch()
    {
        // No deadline runs while the route works, however long it takes; send() sets one again for
        // the reply.
        m_stream.expires_never();
        const auto& req = m_parser->get();
        m_keepAlive = req.keep_alive();
        if (!identifyClient(req))
            return send(plain(400, "The proxy's X-Real-IP is not an address.\n"));
        const auto coding = req.find(http::field::accept_encoding);
        const std::string_view codings =
            coding == req.end() ? std::string_view() : std::string_view(coding->value());
        // Kept in the session because a route may use it from another thread after this call has
        // returned. It stays until sent() drops it, and the parser its fields were read from stays
        // until next().
        m_request.emplace(Request{m_method, m_path, m_query, req.body(), m_client,
                                  m_fromThisMachine, acceptsGzip(codings), m_started, codings});
        const auto tags = req.find(http::field::if_none_match);
        m_ifNoneMatch = tags == req.end() ? std::string() : std::string(tags->value());

        bool pathKnown = false;
        // pathKnown tells the two failures apart: a known path asked with another method is a 405,
        // an unknown one gets the routes' own answer.
        const Route* route = m_sessions.routes.find(m_method, m_path, pathKnown);
        if (!route)
            return send(pathKnown ? plain(405, "This address does not take that method.\n")
                                  : m_sessions.routes.notFound());
        switch (route->kind) {
        case Route::Kind::Quick:
            if (std::optional<Reply> r = route->quick(*m_request)) return send(std::move(*r));
            break;
        case Route::Kind::Later:
            // Counted before the route is called, since it may answer from another thread before
            // later() has even returned.
            m_sessions.laterStarted();
            return route->later(*m_request, [self = shared_from_this()](Reply r) {
                Sessions& sessions = self->m_sessions;
                asio::post(self->m_stream.get_executor(),
                           [self, r = std::move(r)]() mutable { self->send(std::move(r)); });
                // Only after the post: once waitForLater() sees the count at zero, the replies
                // counted have been handed to their loops.
                sessions.laterPosted();
            });
        case Route::Kind::Wait: break;
        }
        // Also reached when a quick route declined to answer and has no waiting form to fall back
        // on.
        if (!route->wait) return send(plain(500, "No answer.\n"));
        // The route blocks a thread of the pool, not the shard's loop with its other connections.
        // Its reply goes back to the shard's thread, where the stream may be used.
        asio::post(m_sessions.pool, [self = shared_from_this(), route] {
            Reply r = route->wait(*self->m_request);
            asio::post(self->m_stream.get_executor(),
                       [self, r = std::move(r)]() mutable { self->send(std::move(r)); });
        });
    }

    // Answers, then closes after a moment of reading what else comes.
    void refuse(Reply reply)
    {
        // A refusal for a head error comes before onHead() has copied the method. It is fetched
        // here when the head is complete, so that a HEAD is still answered without a body.
        if (m_method.empty() && m_parser && m_parser->is_header_done())
            m_method = std::string(m_parser->get().method_string());
        // Part of the request may be unread, so the start of a next one could not be found.
        m_keepAlive = false;
        send(std::move(reply));
    }

    void send(Reply reply)
    {
        // Reply and head are kept in fields because the write refers to their bytes until sent()
        // is called.
        m_reply = std::move(reply);
        if (m_sessions.draining()) m_keepAlive = false;
        const bool head = m_method == "HEAD";
        // Done before the head is put together, since the status line and the fields below are
        // taken from the reply as this leaves it.
        if (head || m_method == "GET") revalidate(m_reply, m_ifNoneMatch);
        m_head.clear();
        m_head += "HTTP/1.1 ";
        m_head += std::to_string(m_reply.status);
        m_head += ' ';
        m_head += http::obsolete_reason(http::int_to_status(unsigned(m_reply.status)));
        m_head += "\r\n";
        m_head += httpDate();
        m_head += "Content-Security-Policy: ";
        m_head += m_reply.policy ? std::string_view(m_reply.policy) : kBoardPolicy;
        m_head += "\r\n";
        m_head += kCommonHeaders;
        m_head += "Cache-Control: ";
        m_head += m_reply.cacheControl;
        m_head += "\r\n";
        if (!m_reply.etag.empty()) {
            m_head += "ETag: ";
            m_head += m_reply.etag;
            m_head += "\r\n";
        }
        // Appended as it stands, so it must be empty or consist of whole lines, each ending in
        // CRLF.
        m_head += m_reply.headers;
        // A 304 describes the body the client holds; it has none of its own.
        if (m_reply.status != 304) {
            m_head += "Content-Type: ";
            m_head += m_reply.contentType;
            m_head += "\r\nContent-Length: ";
            m_head += std::to_string(m_reply.body.size());
            m_head += "\r\n";
        }
        m_head += m_keepAlive ? "\r\n" : "Connection: close\r\n\r\n";
        // Head and body go out in one write without being joined in memory. A HEAD reply names the
        // full body's length but sends none of it.
        const std::array<asio::const_buffer, 2> buffers{
            asio::buffer(m_head),
            asio::buffer(m_reply.body.constData(), head ? 0 : std::size_t(m_reply.body.size()))};
        m_stream.expires_after(std::chrono::seconds(m_sessions.options.bodyTimeoutSeconds));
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
        // The count written covers both buffers: 1000 bytes after a head of 300 are 700 of body. A
        // write that broke off within the head counts as 0.
        const std::size_t body = bytes > m_head.size() ? bytes - m_head.size() : 0;
        m_shard.counters.count(m_reply.status, ms / 1000.0);
        if (m_sessions.options.accessLog)
            m_shard.log.add(m_logClient.empty() ? m_address : m_logClient,
                            m_method.empty() ? "-" : m_method, m_path, m_query, m_version,
                            m_reply.status, body, ms);
        // Dropped after the log line has used them, and before the next head is read: a request
        // refused early would otherwise be logged with the last one's method and path. The request
        // goes first, ahead of the strings it was built from.
        m_request.reset();
        m_method.clear();
        m_path.clear();
        m_query.clear();
        m_client.clear();
        m_logClient.clear();
        m_ifNoneMatch.clear();
        if (ec) return close();
        if (!m_keepAlive) return linger();
        next(false);
    }

    void linger()
    {
        beast::error_code ignored;
        // The client sees the reply end here while its own sending side stays open to be read.
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_buffer.clear();
        // Set once for the whole of the draining; drain() does not renew it, so a client that
        // keeps sending cannot stretch it.
        m_stream.expires_after(kLinger);
        drain();
    }
    void drain()
    {
        m_stream.async_read_some(m_buffer.prepare(4096),
                                 [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                     self->m_drained += n;
                                     // The bytes are thrown away after each read, so the buffer
                                     // does not grow with what is drained.
                                     self->m_buffer.clear();
                                     if (ec || self->m_drained > kMaxLingerBytes)
                                         return self->close();
                                     self->drain();
                                 });
    }

    void leaveIdle()
    {
        // Called from the read's handler, closeIdle() and the destructor, in whatever order they
        // come; only the first call after going idle does anything.
        if (!m_idle) return;
        m_idle = false;
        m_shard.idle.erase(m_shard.idle.iterator_to(*this));
        m_shard.idleCount.fetch_sub(1, std::memory_order_relaxed);
    }

    void close()
    {
        // The session is not destroyed here: it goes when the last handler lets go of it, and only
        // then is its place given back.
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        m_stream.close();
    }

    Sessions& m_sessions;
    Shard& m_shard;
    beast::tcp_stream m_stream;
    // An upper bound, not an allocation: the buffer grows as it is filled, and preparing more than
    // this throws.
    beast::flat_buffer m_buffer{kMaxHead + kMaxBody + 4096};
    std::optional<Parser> m_parser;
    asio::ip::address m_peer;
    std::string m_address;
    bool m_capped;
    Clock::time_point m_started{};
    std::string m_method, m_path, m_query;
    // Beast writes HTTP/1.1 as 11. This stands in the log when the first head could not be read.
    unsigned m_version = 11;
    QString m_peerClient;
    QString m_client;
    std::string m_logClient;
    std::string m_ifNoneMatch;
    bool m_fromThisMachine = false;
    bool m_keepAlive = true;
    std::optional<Request> m_request;
    Reply m_reply;
    std::string m_head;
    std::size_t m_drained = 0;
    bool m_idle = false;
};

} // namespace

bool isLoopback(const asio::ip::address& a) { return unmapped(a).is_loopback(); }

Sessions::Sessions(const Server::Options& o, const Routes& r)
    : options(o), routes(r), pool(std::size_t(std::max(o.threads, 1)))
{}

bool Sessions::admit(const std::string& address, bool capped)
{
    if (m_open.load(std::memory_order_relaxed) >= options.maxConnections) return false;
    if (capped) {
        std::lock_guard lock(m_addressMutex);
        // Creates the row at 0 for a new address. With a cap of 2, the calls that find 0 and 1
        // pass and the one that finds 2 is refused.
        int& n = m_perAddress[address];
        if (n >= options.maxPerAddress) {
            // Only with a cap of 0 or less: the row just created goes again, so that refused
            // addresses do not fill the map.
            if (n == 0) m_perAddress.erase(address);
            return false;
        }
        ++n;
    }
    // Counted only when both caps have let it through, so a refused connection has nothing to
    // release.
    m_open.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void Sessions::release(const std::string& address, bool capped)
{
    // fetch_sub returns the count before, so 1 means that this was the last. The mutex is taken so
    // that the notice cannot fall between a waiter's test and its sleep.
    if (m_open.fetch_sub(1, std::memory_order_relaxed) == 1 && draining()) {
        std::lock_guard lock(m_closedMutex);
        m_closed.notify_all();
    }
    if (!capped) return;
    std::lock_guard lock(m_addressMutex);
    // A row goes with its last connection, which keeps the map to addresses that have one open.
    if (auto it = m_perAddress.find(address); it != m_perAddress.end() && --it->second <= 0)
        m_perAddress.erase(it);
}

bool Sessions::waitForAllClosed(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_closedMutex);
    // False when the time ran out with connections still open.
    return m_closed.wait_for(lock, timeout, [this] { return open() == 0; });
}

void Sessions::laterStarted()
{
    std::lock_guard lock(m_pendingMutex);
    ++m_pending;
}

void Sessions::laterPosted()
{
    // Under the lock, so that the server is not gone before it is let go.
    std::lock_guard lock(m_pendingMutex);
    if (--m_pending == 0) m_pendingDone.notify_all();
}

void Sessions::waitForLater()
{
    std::unique_lock lock(m_pendingMutex);
    m_pendingDone.wait(lock, [this] { return m_pending == 0; });
}

void startSession(Sessions& sessions, Shard& shard, tcp::socket socket,
                  const asio::ip::address& peer, bool capped)
{
    // The pointer made here goes at the end of the line; from then on the handler posted by
    // start() holds the session.
    std::make_shared<Session>(sessions, shard, std::move(socket), peer, capped)->start();
}

} // namespace board
