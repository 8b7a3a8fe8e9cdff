// SPDX-License-Identifier: MIT
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace board {

// The access log of one I/O thread: a line per request in the common log
// format with the milliseconds added,
//   127.0.0.1 - - [25/Dec/2026:02:30:00 +0000] "GET /scores.json?offset&limit HTTP/1.1" 200 1234 0.412
// with the query's values left out. Lines gather in a buffer that goes to
// standard output whole, when it fills and a few times a second, so that
// threads never write a line each.
class AccessLog {
  public:
    void add(std::string_view client, std::string_view method, std::string_view path,
             std::string_view query, unsigned version, int status, std::size_t bytes, double ms);
    // Flushes now and then on `io`'s thread, which is the one that adds.
    void start(boost::asio::io_context& io);
    void flush();

    // The query with its values left out: "offset=3&limit=1" gives "offset&limit".
    static std::string keysOnly(std::string_view query);

  private:
    void tick();
    std::string m_buffer;
    std::optional<boost::asio::steady_timer> m_timer;
};

} // namespace board
