// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTcpSocket;

// HTTP on a bare socket, byte for byte as a test writes it, for the clients
// that no HTTP library would be: slow, silent, flooding, pipelining.
namespace board::testing {

// The head and as much of the body as Content-Length announces.
bool completeAnswer(const QByteArray& answer);

// A connection to the board from a given loopback address (127.0.0.N), so
// that a test can stand for several clients.
std::unique_ptr<QTcpSocket> connectFrom(int port, const QString& from = QStringLiteral("127.0.0.1"),
                                        int timeoutMs = 5000);

// Sends raw bytes and reads one answer, or what came until the server closed
// or `timeoutMs` passed.
QByteArray exchange(int port, const QByteArray& request, int timeoutMs = 5000);

// Everything that comes on `socket` until the server closes it or `timeoutMs`
// passes; `closedAfterMs` is how long the close took, -1 if it did not come.
QByteArray readUntilClosed(QTcpSocket& socket, int timeoutMs, qint64* closedAfterMs = nullptr);

// An ordinary visitor: GET / on a new connection; milliseconds until the
// whole answer came, or -1 if it did not within `timeoutMs`.
qint64 timedVisit(int port, int timeoutMs, const QByteArray& path = "/");

} // namespace board::testing
