// SPDX-License-Identifier: MIT
#include "raw_http.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

namespace board::testing {

// Works a blocking socket by hand: it connects from a chosen loopback address, writes the given
// bytes unchanged and reads until an answer is whole, the server closes or time runs out. exchange
// joins connectFrom and completeAnswer, and timedVisit puts a clock and a check for status 200
// around exchange. An answer is whole once its blank line has come and the announced number of
// bytes follows; with no Content-Length that number is zero.
bool completeAnswer(const QByteArray& answer)
{
    const qsizetype end = answer.indexOf("\r\n\r\n");
    if (end < 0) return false;
    const qsizetype at = answer.left(end).indexOf("\r\nContent-Length: ");
    const qsizetype length = at < 0 ? 0 : answer.mid(at + 18, 12).split('\r').front().toLongLong();
    return answer.size() >= end + 4 + length;
}

std::unique_ptr<QTcpSocket> connectFrom(int port, const QString& from, int timeoutMs)
{
    auto s = std::make_unique<QTcpSocket>();
    // Bound before connecting, so the server sees this address as the client's; the system picks
    // the port.
    s->bind(QHostAddress(from));
    s->connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), quint16(port));
    if (!s->waitForConnected(timeoutMs)) return nullptr;
    return s;
}

QByteArray exchange(int port, const QByteArray& request, int timeoutMs)
{
    const auto s = connectFrom(port, QStringLiteral("127.0.0.1"), timeoutMs);
    if (!s) return {};
    s->write(request);
    s->waitForBytesWritten(timeoutMs);
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs && s->state() == QAbstractSocket::ConnectedState) {
        // Kept at 1 ms or more, because Qt takes a wait of -1 as one without limit.
        if (s->waitForReadyRead(int(std::max<qint64>(1, timeoutMs - t.elapsed()))))
            answer += s->readAll();
        if (completeAnswer(answer)) return answer;
    }
    // A partial answer is returned as it stands; completeAnswer tells the caller whether it is
    // whole.
    return answer + s->readAll();
}

QByteArray readUntilClosed(QTcpSocket& socket, int timeoutMs, qint64* closedAfterMs)
{
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs && socket.state() == QAbstractSocket::ConnectedState) {
        socket.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - t.elapsed())));
        answer += socket.readAll();
    }
    answer += socket.readAll();
    if (closedAfterMs)
        *closedAfterMs = socket.state() == QAbstractSocket::ConnectedState ? -1 : t.elapsed();
    return answer;
}

qint64 timedVisit(int port, int timeoutMs, const QByteArray& path)
{
    QElapsedTimer t;
    // Started before the connection is made, so time spent waiting to connect counts too.
    t.start();
    const QByteArray answer =
        exchange(port, "GET " + path + " HTTP/1.1\r\nHost: board\r\n\r\n", timeoutMs);
    if (!answer.startsWith("HTTP/1.1 200 ") || !completeAnswer(answer)) return -1;
    return t.elapsed();
}

} // namespace board::testing
