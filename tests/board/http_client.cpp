// SPDX-License-Identifier: MIT
#include "http_client.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QUrl>

namespace board::testing {

// Sends HTTP requests over one blocking Qt socket and takes the answers apart. Get and both Post
// overloads end in send, which reuses m_socket while it is connected, writes the request and reads
// until the head and the announced body have come. The caller gets either a response or an error
// text.
std::string HttpResponse::get_header_value(const char* name) const
{
    for (const auto& [key, value] : headers)
        if (QByteArray::fromStdString(key).compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

HttpClient::HttpClient(const char* host, int port) : m_host(QString::fromLatin1(host)), m_port(port)
{}

HttpClient::~HttpClient() = default;

HttpResult HttpClient::Get(const std::string& path) { return send("GET", path, {}, nullptr); }

HttpResult HttpClient::Post(const std::string& path, const std::string& body,
                            const char* contentType)
{
    return send("POST", path, body, contentType);
}

// Encoding both parts keeps a & or = inside a value from splitting the form: the pairs name, "a b"
// and code, "x&y" become name=a%20b&code=x%26y.
HttpResult HttpClient::Post(const std::string& path, const FormFields& form)
{
    QByteArray body;
    for (const auto& [key, value] : form) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(QString::fromStdString(key)) + '=' +
                QUrl::toPercentEncoding(QString::fromStdString(value));
    }
    return send("POST", path, body.toStdString(), "application/x-www-form-urlencoded");
}

HttpResult HttpClient::send(const std::string& method, const std::string& path,
                            const std::string& body, const char* contentType)
{
    // One deadline spans connecting and reading, so time spent on the connection is taken off the
    // wait for the answer.
    const QDeadlineTimer deadline(m_timeoutMs);
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        m_socket = std::make_unique<QTcpSocket>();
        m_socket->connectToHost(m_host, quint16(m_port));
        if (!m_socket->waitForConnected(int(deadline.remainingTime())))
            return HttpResult("cannot connect: " + m_socket->errorString().toStdString());
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }
    std::string request =
        method + ' ' + path + " HTTP/1.1\r\nHost: " + m_host.toStdString() + "\r\n";
    // A null content type marks a request without a body, as Get sends it, and leaves both headers
    // out.
    if (contentType) {
        request += std::string("Content-Type: ") + contentType + "\r\n";
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    request += "\r\n" + body;
    m_socket->write(request.data(), qint64(request.size()));

    QByteArray bytes;
    qsizetype headEnd = -1;
    qsizetype length = 0;
    // Dropping the socket keeps a late answer to this request from being read as the answer to the
    // next.
    const auto lost = [&](const char* what) {
        m_socket.reset();
        return HttpResult(std::string(what));
    };
    // The 4 is the blank line that ends the head: with headEnd at 100 and a length of 20, reading
    // goes on until 124 bytes are there.
    while (headEnd < 0 || bytes.size() < headEnd + 4 + length) {
        if (!m_socket->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            bytes += m_socket->readAll();
            if (deadline.hasExpired()) return lost("no answer in time");
            if (m_socket->state() != QAbstractSocket::ConnectedState && bytes.isEmpty())
                return lost("the connection was closed");
            // A server that closes part-way still has its bytes parsed below, so the body may be
            // shorter than announced.
            if (m_socket->state() != QAbstractSocket::ConnectedState) break;
            continue;
        }
        bytes += m_socket->readAll();
        if (headEnd < 0 && (headEnd = bytes.indexOf("\r\n\r\n")) >= 0) {
            // Lower-casing finds the header however it is spelled; 17 is the length of the text
            // searched for, and without the header the body counts as empty.
            const qsizetype at = bytes.left(headEnd).toLower().indexOf("\r\ncontent-length:");
            length = at < 0 ? 0 : bytes.mid(at + 17, 16).split('\r').front().trimmed().toLongLong();
        }
    }
    if (headEnd < 0 || !bytes.startsWith("HTTP/1.")) return lost("not an HTTP answer");
    HttpResponse r;
    const QList<QByteArray> lines = bytes.left(headEnd).split('\n');
    // In "HTTP/1.1 200 OK" the status starts at offset 9.
    r.status = lines.front().mid(9, 3).toInt();
    bool close = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Splitting at the newline leaves a carriage return at the end, which trimming removes.
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name.compare("Connection", Qt::CaseInsensitive) == 0 &&
            value.compare("close", Qt::CaseInsensitive) == 0)
            close = true;
        r.headers.emplace(name.toStdString(), value.toStdString());
    }
    r.body = bytes.mid(headEnd + 4, length).toStdString();
    if (close) m_socket.reset();
    return HttpResult(std::move(r));
}

} // namespace board::testing
