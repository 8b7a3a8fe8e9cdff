// SPDX-License-Identifier: MIT
#include "board/access_log.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace board {

namespace {

// Builds one access-log line per request in a memory buffer and hands whole blocks to standard
// output. add() escapes the client's text, strips the query's values and appends; the buffer goes
// out when it reaches kFlushAt, or when the timer that tick() keeps re-arming fires. The buffer
// itself has no lock, so add(), the timer and flush() must stay on one thread. Only the output is
// shared, and one mutex guards it.
constexpr std::size_t kFlushAt = 32 * 1024;
constexpr auto kFlushEvery = std::chrono::milliseconds(200);

// One lock for the whole process, made on first use, so that blocks from several logs never mix.
std::mutex& outputMutex()
{
    static std::mutex m;
    return m;
}

// What a client sent goes in as it came, less what would break the line.
void appendSafe(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would be negative and index outside kHex;
        // unsigned, it gives "%E9".
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == '"' || u == '\\' || u >= 0x7f) {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
}

} // namespace

std::string AccessLog::keysOnly(std::string_view query)
{
    std::string keys;
    while (!query.empty()) {
        // With no '&' left, substr takes the rest as the last item.
        const std::size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        if (!keys.empty()) keys += '&';
        keys += item.substr(0, item.find('='));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return keys;
}

void AccessLog::add(std::string_view client, std::string_view method, std::string_view path,
                    std::string_view query, unsigned version, int status, std::size_t bytes,
                    double ms)
{
    // Formatted once a second for each thread; last starts at 0, so the first call fills the
    // stamp.
    thread_local std::time_t last = 0;
    thread_local char stamp[40];
    const std::time_t now = std::time(nullptr);
    if (now != last) {
        std::tm tm{};
        gmtime_r(&now, &tm);
        std::strftime(stamp, sizeof stamp, "[%d/%b/%Y:%H:%M:%S +0000]", &tm);
        last = now;
    }
    appendSafe(m_buffer, client);
    m_buffer += " - - ";
    m_buffer += stamp;
    m_buffer += " \"";
    appendSafe(m_buffer, method);
    m_buffer += ' ';
    if (path.empty()) {
        m_buffer += '-';
    } else {
        appendSafe(m_buffer, path);
        if (!query.empty()) {
            m_buffer += '?';
            appendSafe(m_buffer, keysOnly(query));
        }
    }
    m_buffer += version == 10 ? " HTTP/1.0\" " : " HTTP/1.1\" ";
    char tail[64];
    const int n = std::snprintf(tail, sizeof tail, "%d %zu %.3f\n", status, bytes, ms);
    m_buffer.append(tail, std::size_t(n));
    if (m_buffer.size() >= kFlushAt) flush();
}

void AccessLog::start(boost::asio::io_context& io)
{
    m_timer.emplace(io);
    tick();
}

void AccessLog::tick()
{
    m_timer->expires_after(kFlushEvery);
    m_timer->async_wait([this](const boost::system::error_code& ec) {
        // A cancelled wait ends the chain here, before any member is touched.
        if (ec) return;
        flush();
        tick();
    });
}

void AccessLog::flush()
{
    if (m_buffer.empty()) return;
    std::lock_guard lock(outputMutex());
    std::fflush(stdout); // lines printed through stdio come first
    const char* p = m_buffer.data();
    std::size_t left = m_buffer.size();
    while (left > 0) {
        // A write may take only part of the block; the lock is held until the rest has followed.
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // a closed log loses lines, never the server
        p += n;
        left -= std::size_t(n);
    }
    m_buffer.clear();
}

} // namespace board
