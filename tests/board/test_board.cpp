// SPDX-License-Identifier: MIT
#include "test_board.h"

#include "raw_http.h"

#include <QJsonDocument>

namespace board::testing {

namespace {

// Starts a board on a database and supplies the helpers that build requests and take answers
// apart. start and startOn both lead to RunningBoard::start, and startOn records the database path
// first. Some helpers work on raw bytes, others on the results of HttpClient; hardened exists for
// both and compares with kPolicy.
constexpr char kPolicy[] = "default-src 'self'; frame-ancestors 'none'";

} // namespace

bool TestBoard::start(const QStringList& options) { return startOn(m_databases.fresh(), options); }

bool TestBoard::startOn(const QString& database, const QStringList& options)
{
    m_database = database;
    return RunningBoard::start(database, options);
}

QByteArray TestBoard::get(const QByteArray& path) const
{
    return exchange(port(), "GET " + path + " HTTP/1.1\r\nHost: b\r\n\r\n");
}

Played today(int score, const QString& time)
{
    Played p;
    p.score = score;
    p.time = time;
    p.date = QDate::currentDate();
    return p;
}

std::string apiBody(const QString& name, const QString& code)
{
    return QJsonDocument(
               QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("code"), code}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

// The result must hold an answer, because -> reads it unchecked; a body that is not a JSON object
// gives an empty object.
QJsonObject jsonOf(const HttpResult& r)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
}

QString textOf(const HttpResult& r) { return QString::fromStdString(r->body); }

QStringList anyRate() { return {QStringLiteral("--max-per-minute"), QStringLiteral("0")}; }

// "HTTP/1.1 404 Not Found" gives 404, and an answer with any other start gives 0.
int statusOf(const QByteArray& answer)
{
    return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0;
}

QByteArray bodyOf(const QByteArray& answer) { return answer.mid(answer.indexOf("\r\n\r\n") + 4); }

bool hardened(const QByteArray& rawHead)
{
    // The line breaks on both sides make the whole header line match, so a policy with anything
    // added fails.
    return rawHead.contains(QByteArray("\r\nContent-Security-Policy: ") + kPolicy + "\r\n") &&
           rawHead.contains("\r\nX-Content-Type-Options: nosniff\r\n");
}

bool hardened(const HttpHeaders& headers)
{
    const auto value = [&](const char* key) {
        const auto it = headers.find(key);
        return it == headers.end() ? std::string() : it->second;
    };
    return value("Content-Security-Policy") == kPolicy &&
           value("X-Content-Type-Options") == "nosniff";
}

} // namespace board::testing
