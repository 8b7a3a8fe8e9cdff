// SPDX-License-Identifier: MIT
#include "board/service.h"

#include "board/pages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace board {

namespace {

constexpr int kTopCount = 50;
constexpr int kMaxPageLimit = 100;
constexpr const char* kJson = "application/json";

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

Reply apiError(int status, const Refusal& refusal)
{
    return {status, kJson,
            json({{QStringLiteral("error"), refusal.slug},
                  {QStringLiteral("message"), refusal.message}})};
}

// Forms send blanks as "+", which QUrlQuery leaves alone.
QString formValue(const QUrlQuery& query, const QString& key)
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

QUrlQuery parseForm(QByteArray body)
{
    body.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(body));
}

} // namespace

Service::Service(Store& store, Options options, RateLimiter::Clock clock, Today today)
    : m_store(store), m_options(options), m_limiter(options.maxPerMinute, std::move(clock)),
      m_today(std::move(today))
{
}

std::optional<Reply> Service::cachedTopPage()
{
    if (!m_store.healthy()) return unavailable(false);
    const std::uint64_t generation = m_store.generation();
    // Each thread serves a copy of its own: a page shared by all of them
    // would have every request of every thread count on one reference.
    thread_local const Service* owner = nullptr;
    thread_local std::uint64_t mine = 0;
    thread_local QByteArray page;
    if (owner == this && mine == generation) return Reply{200, "text/html; charset=utf-8", page};
    std::shared_lock lock(m_cacheMutex);
    if (generation != m_cachedGeneration) return std::nullopt;
    page = QByteArray(m_cachedTop.constData(), m_cachedTop.size());
    owner = this;
    mine = generation;
    return Reply{200, "text/html; charset=utf-8", page};
}

Reply Service::topPage()
{
    if (std::optional<Reply> cached = cachedTopPage()) return *cached;
    // The page changes only with a write, so it is built once per write.
    const std::uint64_t generation = m_store.generation();
    std::unique_lock lock(m_cacheMutex);
    if (generation != m_cachedGeneration) {
        bool ok = true;
        const QList<RankedEntry> entries = m_store.top(0, kTopCount, &ok);
        const int total = ok ? m_store.count(&ok) : 0;
        if (!ok) return unavailable(false);
        m_cachedTop = pages::top(entries, total);
        m_cachedGeneration = generation;
    }
    return {200, "text/html; charset=utf-8", m_cachedTop};
}

Reply Service::unavailable(bool api) const
{
    if (api)
        return apiError(503, {QStringLiteral("unavailable"),
                              QStringLiteral("The board is unavailable just now; please try "
                                             "again in a minute.")});
    return {503, "text/html; charset=utf-8", pages::unavailable()};
}

Reply Service::styleSheet()
{
    static const QByteArray css = pages::styleSheet();
    return {200, "text/css; charset=utf-8", css};
}

Reply Service::submitForm()
{
    return {200, "text/html; charset=utf-8", pages::submitForm()};
}

Service::Outcome Service::submit(const QString& code, const QString& name, const QString& client)
{
    Outcome o;
    // While the database cannot take it, nothing counts against the limit.
    if (!m_store.healthy()) {
        ++m_counts.unavailable;
        o.status = 503;
        o.refusal = {QStringLiteral("unavailable"),
                     QStringLiteral("The board is unavailable just now; please try again in a "
                                    "minute.")};
        return o;
    }
    if (!m_limiter.allow(client)) {
        ++m_counts.rateLimited;
        o.status = 429;
        o.refusal = {
            QStringLiteral("rate-limited"),
            QStringLiteral("Too many submissions from your address; try again in a minute.")};
        return o;
    }
    const Judgement j = judge(code, name, m_today(), m_options.limits);
    if (!j.accepted) {
        ++m_counts.refused;
        o.refusal = j.refusal;
        return o;
    }
    o.entry = j.entry;
    o.added = m_store.add(j.entry);
    switch (o.added.outcome) {
    case Store::Outcome::Added:
        ++m_counts.accepted;
        o.status = 201;
        break;
    case Store::Outcome::Duplicate:
        ++m_counts.duplicate;
        o.status = 409;
        o.refusal = {QStringLiteral("duplicate"),
                     QStringLiteral("This code is on the board already.")};
        break;
    case Store::Outcome::Failed:
        ++m_counts.unavailable;
        o.status = 503;
        o.refusal = {
            QStringLiteral("storage-failed"),
            QStringLiteral("The board could not store the score; please try again later.")};
        break;
    }
    return o;
}

Reply Service::submitFromForm(const QByteArray& body, const QString& client)
{
    const QUrlQuery form = parseForm(body);
    const QString code = formValue(form, QStringLiteral("code"));
    const QString name = formValue(form, QStringLiteral("name"));
    const Outcome o = submit(code, name, client);
    if (o.status == 201)
        return {200, "text/html; charset=utf-8", pages::accepted(o.added.rank, o.entry)};
    return {o.status, "text/html; charset=utf-8", pages::refused(o.refusal, code, name)};
}

Reply Service::submitFromApi(const QByteArray& body, const QString& client)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    const QJsonObject object = doc.object();
    if (error.error != QJsonParseError::NoError || !doc.isObject() ||
        !object.value(QStringLiteral("name")).isString() ||
        !object.value(QStringLiteral("code")).isString())
        return apiError(400, {QStringLiteral("bad-request"),
                              QStringLiteral("Send a JSON object with the strings \"name\" and "
                                             "\"code\".")});
    const Outcome o = submit(object.value(QStringLiteral("code")).toString(),
                             object.value(QStringLiteral("name")).toString(), client);
    if (o.status != 201) return apiError(o.status, o.refusal);
    return {201, kJson,
            json({{QStringLiteral("rank"), o.added.rank},
                  {QStringLiteral("id"), static_cast<qint64>(o.added.id)}})};
}

Reply Service::scores(const QString& offsetText, const QString& limitText)
{
    bool offsetOk = true;
    bool limitOk = true;
    const int offset = offsetText.isEmpty() ? 0 : offsetText.toInt(&offsetOk);
    int limit = limitText.isEmpty() ? kTopCount : limitText.toInt(&limitOk);
    if (!offsetOk || !limitOk || offset < 0 || limit < 0)
        return apiError(400, {QStringLiteral("bad-request"),
                              QStringLiteral("offset and limit are whole numbers from 0.")});
    limit = std::min(limit, kMaxPageLimit);
    bool ok = m_store.healthy();
    const QList<RankedEntry> ranked = ok ? m_store.top(offset, limit, &ok) : QList<RankedEntry>();
    const int total = ok ? m_store.count(&ok) : 0;
    if (!ok) return unavailable(true);
    QJsonArray entries;
    for (const RankedEntry& r : ranked) {
        const Entry& e = r.entry;
        entries.append(QJsonObject{
            {QStringLiteral("rank"), r.rank},
            {QStringLiteral("name"), e.name},
            {QStringLiteral("score"), e.score},
            {QStringLiteral("time"), static_cast<double>(e.timeMs) / 1000.0},
            {QStringLiteral("played"), e.played.toString(Qt::ISODate)},
            {QStringLiteral("received"), e.received.toString(Qt::ISODate)},
            {QStringLiteral("keyboard"), e.keyboard},
        });
    }
    return {200, kJson,
            json({{QStringLiteral("total"), total},
                  {QStringLiteral("offset"), offset},
                  {QStringLiteral("limit"), limit},
                  {QStringLiteral("entries"), entries}})};
}

Reply Service::health()
{
    const Store::Health h = m_store.health();
    if (h.ok) return {200, "text/plain; charset=utf-8", "ok\n"};
    return {503, "text/plain; charset=utf-8", "unavailable: " + h.reason.toUtf8() + '\n'};
}

bool Service::storeHealthy() const
{
    return m_store.healthy();
}

Reply Service::notFound()
{
    return {404, "text/html; charset=utf-8", pages::notFound()};
}

namespace {

Reply plainError(int status, const Refusal& refusal, bool api)
{
    if (api) return apiError(status, refusal);
    return {status, "text/plain; charset=utf-8", refusal.message.toUtf8() + '\n'};
}

} // namespace

Reply Service::tooLarge(bool api)
{
    return plainError(
        413, {QStringLiteral("too-large"), QStringLiteral("A submission is at most 8 KiB.")}, api);
}

Reply Service::lengthRequired(bool api)
{
    return plainError(411,
                      {QStringLiteral("length-required"),
                       QStringLiteral("Send the submission with a Content-Length.")},
                      api);
}

} // namespace board
