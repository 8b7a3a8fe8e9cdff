// SPDX-License-Identifier: MIT
#include "board/service.h"

#include "board/pages.h"
#include "board/request_limits.h"
#include "board/scores_json.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace board {

namespace {

// The top page and a scores request without a limit both take 50 entries; a larger limit is
// lowered to 100, not refused.
constexpr int kTopCount = 50;
constexpr int kMaxPageLimit = 100;
constexpr const char* kJson = "application/json";

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// While the store cannot be read or written.
Refusal unavailableRefusal()
{
    return {QStringLiteral("unavailable"),
            QStringLiteral("The board is unavailable just now; please try again in a minute.")};
}

// The slug goes under "error" and the sentence under "message", so every JSON refusal built here
// has the same two keys, whatever its status.
Reply apiError(int status, const Refusal& refusal)
{
    return {status, kJson,
            json({{QStringLiteral("error"), refusal.slug},
                  {QStringLiteral("message"), refusal.message}})};
}

// One field of an application/x-www-form-urlencoded body, the first of its
// name. Decoded here rather than by QUrlQuery, which turns bytes that are not
// UTF-8 into U+FFFD and so hides them from the name check.
QString formValue(QByteArrayView body, QByteArrayView key)
{
    // Splitting comes before decoding, so an encoded %26 stays inside its value instead of
    // starting a new field.
    const QList<QByteArray> pairs = body.toByteArray().split('&');
    for (const QByteArray& pair : pairs) {
        // A pair without '=' is all name and gives an empty value.
        const qsizetype equals = pair.indexOf('=');
        QByteArray name = pair.first(equals < 0 ? pair.size() : equals);
        if (QByteArray::fromPercentEncoding(name.replace('+', ' ')) != key) continue;
        QByteArray raw = equals < 0 ? QByteArray() : pair.sliced(equals + 1);
        // Each '+' becomes a space before the percent signs are decoded; the other way round, an
        // encoded plus would turn into a space too. With this order "a%2Bb+c" gives "a+b c".
        return fromFormBytes(QByteArray::fromPercentEncoding(raw.replace('+', ' ')));
    }
    return {};
}

// Reads back score, time in ms and id: "1200-1700000000000-42" gives score 1200, that time and id
// 42. A minus sign adds a part, so "-5-1-2" splits into four and is refused, as is a number too
// large for its type.
std::optional<RankKey> parseCursor(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3) return std::nullopt;
    bool ok[3] = {};
    RankKey key{parts[0].toInt(&ok[0]), parts[1].toLongLong(&ok[1]), parts[2].toLongLong(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2] || key.score < 0 || key.timeMs < 0 || key.id < 0)
        return std::nullopt;
    return key;
}

} // namespace

// The limiter and the service use the same clock. It is copied for the limiter and moved only into
// m_clock, which is declared, and so initialised, after m_limiter.
Service::Service(Store& store, Options options, RateLimiter::Clock clock, Today today)
    : m_store(store), m_options(options), m_limiter(options.maxPerMinute, clock),
      m_today(std::move(today)), m_clock(std::move(clock))
{}

// Gives nullopt when topPage() has to be called, which may read the database. With refreshMs at
// 250 and the last look at 1000, calls up to 1249 are answered here; from 1250 on they are sent
// away, unless a refresh is already running, in which case the old page still serves.
std::optional<Reply> Service::cachedTopPage()
{
    if (!m_store.healthy()) return unavailable(false);
    // Due for a look at the database, and no one looking yet: that waits.
    const std::uint64_t built = m_pagesBuilt.load(std::memory_order_acquire);
    if (built == 0 ||
        (m_clock() - m_checkedAt.load() >= m_options.refreshMs && !m_refreshing.load()))
        return std::nullopt;
    // Each thread serves a copy of its own: a page shared by all of them
    // would have every request of every thread count on one reference.
    thread_local const Service* owner = nullptr;
    thread_local std::uint64_t mine = 0;
    thread_local QByteArray page;
    if (owner == this && mine == built) return Reply{200, "text/html; charset=utf-8", page};
    std::shared_lock lock(m_cacheMutex);
    // Pointer and size force a deep copy; plain assignment would share the buffer of m_cachedTop
    // and its reference count.
    page = QByteArray(m_cachedTop.constData(), m_cachedTop.size());
    owner = this;
    // Read again under the lock, because a rebuild may have finished since `built` was loaded.
    // rebuildTop() raises the count under the exclusive lock, so this number belongs to the bytes
    // just copied.
    mine = m_pagesBuilt.load(std::memory_order_acquire);
    return Reply{200, "text/html; charset=utf-8", page};
}

// Takes m_refreshMutex before m_cacheMutex, the same order as catchUp(), so the two cannot
// deadlock.
Reply Service::topPage()
{
    if (!m_store.healthy()) return unavailable(false);
    const std::int64_t now = m_clock();
    const auto cached = [this]() -> Reply {
        std::shared_lock lock(m_cacheMutex);
        return {200, "text/html; charset=utf-8", m_cachedTop};
    };
    // Only the very first page is waited for; later, whoever comes while
    // another looks takes the page as it was.
    std::unique_lock refresh(m_refreshMutex, std::defer_lock);
    if (m_pagesBuilt.load() == 0)
        refresh.lock();
    else if (!refresh.try_lock())
        return cached();
    // Asked again now that the lock is held: the thread waited for may have built the first page
    // meanwhile.
    const bool first = m_pagesBuilt.load() == 0;
    if (first || now - m_checkedAt.load() >= m_options.refreshMs) {
        m_refreshing.store(true);
        // A commit that changed nothing (a duplicate) leaves the sum alone.
        if (first || m_store.changes() != m_cachedChanges) rebuildTop();
        // Stored before m_refreshing is cleared. Otherwise cachedTopPage() could see a page that
        // is due with nobody looking, and send callers here for nothing.
        m_checkedAt.store(now);
        m_refreshing.store(false);
    }
    // Still zero only when the first build failed; a later failure leaves the older page to be
    // served.
    if (m_pagesBuilt.load() == 0) return unavailable(false);
    return cached();
}

bool Service::rebuildTop()
{
    // Loaded before the page is read. Writes counted by now are already stored, so the page
    // includes them; one counted during the read may be missing, and the lower number makes
    // catchUp() build again.
    const std::uint64_t seen = m_ownWrites.load();
    const Store::Page top = m_store.page(0, kTopCount);
    if (!top.ok) return false;
    // Taken only after the read, so those copying the cached page do not wait for the database. A
    // failed read has returned above and leaves the cache as it was.
    std::unique_lock lock(m_cacheMutex);
    m_cachedTop = pages::top(top.entries, int(top.total), m_options.playLink);
    m_cachedChanges = top.changes;
    m_cachedOwn.store(seen);
    m_pagesBuilt.fetch_add(1, std::memory_order_release);
    return true;
}

// If submissions 5, 6 and 7 are stored together and 5 gets the lock first, its rebuild may see the
// count at 7; 6 and 7 then return at the check. A failed rebuild does not change the answer to the
// submission, which is stored by then.
void Service::catchUp(std::uint64_t written)
{
    // One rebuild begun after this write covers it, and every write of the
    // same batch; until the first page is asked for, there is none to keep.
    std::lock_guard refresh(m_refreshMutex);
    if (m_cachedOwn.load() >= written || m_pagesBuilt.load() == 0) return;
    m_refreshing.store(true);
    // Not rebuilt: the next visitor looks at the database himself.
    m_checkedAt.store(rebuildTop() ? m_clock() : m_clock() - m_options.refreshMs);
    m_refreshing.store(false);
}

Reply Service::unavailable(bool api) const
{
    if (api) return apiError(503, unavailableRefusal());
    return {503, "text/html; charset=utf-8", pages::unavailable()};
}

Reply Service::styleSheet()
{
    // Built once, on the first request; later replies share the same bytes.
    static const QByteArray css = pages::styleSheet();
    return {200, "text/css; charset=utf-8", css};
}

Reply Service::submitForm(const QString& code)
{
    return {200, "text/html; charset=utf-8", pages::submitForm(code)};
}

// Both the form and the API end up here. The order matters: health first, then the limit, then the
// judgement, so that a refused code still uses up an attempt and only an accepted entry reaches
// the store.
Service::Outcome Service::submit(const QString& code, const QString& name, const QString& client,
                                 Deadline deadline)
{
    Outcome o;
    // While the database cannot take it, nothing counts against the limit.
    if (!m_store.healthy()) {
        ++m_counts.unavailable;
        o.status = 503;
        o.refusal = unavailableRefusal();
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
        // The status stays at the 400 that Outcome starts with.
        o.refusal = j.refusal;
        return o;
    }
    o.entry = j.entry;
    o.added = m_store.add(j.entry, deadline);
    switch (o.added.outcome) {
    case Store::Outcome::Added:
        // Counted only after the store has added the entry, since rebuildTop() takes every counted
        // write as readable. The answer waits for catchUp(), so the player finds the entry on the
        // page.
        catchUp(++m_ownWrites);
        ++m_counts.accepted;
        o.status = 201;
        break;
    case Store::Outcome::Duplicate:
        ++m_counts.duplicate;
        o.status = 409;
        o.refusal = {QStringLiteral("duplicate"),
                     QStringLiteral("This game is on the board already.")};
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

Reply Service::submitFromForm(const QByteArray& body, const QString& client, Deadline deadline)
{
    const QString code = formValue(body, "code");
    const QString name = formValue(body, "name");
    const Outcome o = submit(code, name, client, deadline);
    // A browser gets 200 with the rank page where the API gives 201. A refusal hands code and name
    // back to the page.
    if (o.status == 201)
        return {200, "text/html; charset=utf-8", pages::accepted(o.added.rank, o.entry)};
    return {o.status, "text/html; charset=utf-8", pages::refused(o.refusal, code, name)};
}

Reply Service::submitFromApi(const QByteArray& body, const QString& client, Deadline deadline)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // For a document that is not an object this is an empty object, so the checks below can look
    // up keys regardless. A body refused there reaches neither the limiter nor the counts.
    const QJsonObject object = doc.object();
    if (error.error != QJsonParseError::NoError || !doc.isObject() ||
        !object.value(QStringLiteral("name")).isString() ||
        !object.value(QStringLiteral("code")).isString())
        return apiError(400, {QStringLiteral("bad-request"),
                              QStringLiteral("Send a JSON object with the strings \"name\" and "
                                             "\"code\".")});
    const Outcome o = submit(object.value(QStringLiteral("code")).toString(),
                             object.value(QStringLiteral("name")).toString(), client, deadline);
    if (o.status != 201) return apiError(o.status, o.refusal);
    return {201, kJson,
            json({{QStringLiteral("rank"), o.added.rank},
                  {QStringLiteral("id"), static_cast<qint64>(o.added.id)}})};
}

namespace {

Reply scoresReply(const Store::Page& page, int limit, const std::optional<RankKey>& after,
                  const QString& afterText, qint64 offset)
{
    return {200, kJson, scoresJson(page, limit, after, afterText, offset)};
}

} // namespace

void Service::scores(const QString& offsetText, const QString& limitText, const QString& afterText,
                     std::function<void(Reply)> done)
{
    bool offsetOk = true;
    bool limitOk = true;
    // An empty text means the default and leaves its flag true; text that is not a number clears
    // the flag.
    const qint64 offset = offsetText.isEmpty() ? 0 : offsetText.toLongLong(&offsetOk);
    int limit = limitText.isEmpty() ? kTopCount : limitText.toInt(&limitOk);
    const std::optional<RankKey> after =
        afterText.isEmpty() ? std::optional<RankKey>() : parseCursor(afterText);
    if (!offsetOk || !limitOk || offset < 0 || limit < 0)
        return done(apiError(400, {QStringLiteral("bad-request"),
                                   QStringLiteral("offset and limit are whole numbers from 0.")}));
    // An `after` that did not parse is refused, not treated as the first page. Any offset beside
    // it is refused too, even "0", because the text is tested and not the number.
    if (!afterText.isEmpty() && (!after || !offsetText.isEmpty()))
        return done(apiError(400, {QStringLiteral("bad-request"),
                                   QStringLiteral("after is the \"next\" of an earlier page, "
                                                  "without an offset.")}));
    limit = std::min(limit, kMaxPageLimit);
    if (!m_store.healthy()) return done(unavailable(true));
    // The reader that reads the page also writes the answer and hands it
    // straight back to the connection: no thread waits for another on the way.
    auto answer = [this, limit, after, afterText, offset,
                   done = std::move(done)](const Store::Page& page) {
        // Runs once the read is done, perhaps after scores() has returned, so it holds copies of
        // the arguments. It keeps a plain `this`, so the service must outlive the reads it has
        // asked for.
        done(page.ok ? scoresReply(page, limit, after, afterText, offset) : unavailable(true));
    };
    if (after)
        m_store.pageAfterLater(*after, limit, std::move(answer));
    else
        m_store.pageLater(offset, limit, std::move(answer));
}

Reply Service::health()
{
    const Store::Health h = m_store.health();
    if (h.ok) return {200, "text/plain; charset=utf-8", "ok\n"};
    return {503, "text/plain; charset=utf-8", "unavailable: " + h.reason.toUtf8() + '\n'};
}

bool Service::storeHealthy() const { return m_store.healthy(); }

Reply Service::notFound() { return {404, "text/html; charset=utf-8", pages::notFound()}; }

namespace {

// Lets one refusal serve both kinds of client: JSON with slug and message for the API, the message
// alone as a line of text otherwise.
Reply plainError(int status, const Refusal& refusal, bool api)
{
    if (api) return apiError(status, refusal);
    return {status, "text/plain; charset=utf-8", refusal.message.toUtf8() + '\n'};
}

} // namespace

Reply Service::tooLarge(bool api)
{
    // The limit in the message is worked out from kMaxBody, so the two cannot drift apart; the
    // division drops any part of a KiB.
    return plainError(
        413,
        {QStringLiteral("too-large"),
         QStringLiteral("A submission is at most %1 KiB.").arg(limits::kMaxBody / 1024)},
        api);
}

Reply Service::lengthRequired(bool api)
{
    return plainError(411,
                      {QStringLiteral("length-required"),
                       QStringLiteral("Send the submission with a Content-Length.")},
                      api);
}

} // namespace board
