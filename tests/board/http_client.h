// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QTcpSocket;

namespace board::testing {

// Header fields with their names as the server wrote them.
using HttpHeaders = std::multimap<std::string, std::string>;

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    std::string body;
    std::string get_header_value(const char* name) const;
};

// An answer, or why there was none (`error()`).
class HttpResult {
  public:
    HttpResult() = default;
    explicit HttpResult(HttpResponse r) : m_response(std::move(r)) {}
    explicit HttpResult(std::string error) : m_error(std::move(error)) {}
    explicit operator bool() const { return m_response.has_value(); }
    const HttpResponse* operator->() const { return &*m_response; }
    const std::string& error() const { return m_error; }

  private:
    std::optional<HttpResponse> m_response;
    std::string m_error;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// A plain HTTP/1.1 client on one kept-alive connection, opened again when
// the server has closed it: what a browser or a script sends, no more.
class HttpClient {
  public:
    HttpClient(const char* host, int port);
    ~HttpClient();
    void setTimeout(int seconds) { m_timeoutMs = seconds * 1000; }

    HttpResult Get(const std::string& path);
    HttpResult Post(const std::string& path, const std::string& body, const char* contentType);
    // As a browser sends a form: application/x-www-form-urlencoded.
    HttpResult Post(const std::string& path, const FormFields& form);

  private:
    HttpResult send(const std::string& method, const std::string& path, const std::string& body,
                    const char* contentType);
    QString m_host;
    int m_port;
    int m_timeoutMs = 30'000;
    std::unique_ptr<QTcpSocket> m_socket;
};

} // namespace board::testing
