// SPDX-License-Identifier: MIT
#include "board/routes.h"

#include "board/game_files.h"
#include "board/server.h"

#include <QUrlQuery>

namespace board {

// Matches requests to handlers and fills the table they are looked up in. A lookup scans every
// route and keeps the longest path that fits, so the order of rows matters only between equal
// paths. The handlers hold the server and the service by reference, so both must outlive the
// routes. Quick handlers may return no reply, which hands the request to the route's waiting
// handler.
QString Request::param(const char* key) const
{
    const QUrlQuery q(QString::fromUtf8(query.data(), qsizetype(query.size())));
    const QString k = QString::fromLatin1(key);
    return q.hasQueryItem(k) ? q.queryItemValue(k, QUrl::FullyDecoded) : QString();
}

namespace {

bool takes(const Route& r, std::string_view path)
{
    // The path "/" is excluded, or the top page would answer every unknown address. "/play/" takes
    // "/play/a.js" but not "/play".
    const bool prefix = r.path.size() > 1 && r.path.back() == '/';
    return prefix ? path.starts_with(r.path) : path == r.path;
}

} // namespace

// Adding may move the stored routes, so a pointer from find() must not be kept across it.
void Routes::add(Route route) { m_routes.push_back(std::move(route)); }

const Route* Routes::find(std::string_view method, std::string_view path, bool& pathKnown) const
{
    pathKnown = false;
    const Route* best = nullptr;
    for (const Route& r : m_routes) {
        if (!takes(r, path)) continue;
        // Set before the method is compared, so a null result still tells a wrong method from an
        // unknown path: PUT on "/submit" gives null with pathKnown true.
        pathKnown = true;
        if (r.method == method || (method == "HEAD" && r.method == "GET"))
            if (!best || r.path.size() > best->path.size()) best = &r;
    }
    return best;
}

bool Routes::json(std::string_view path) const
{
    // The method is ignored, so a GET on "/api/submit", for which find() has no route, still
    // counts as JSON.
    const Route* best = nullptr;
    for (const Route& r : m_routes)
        if (takes(r, path) && (!best || r.path.size() > best->path.size())) best = &r;
    return best && best->json;
}

void addBoardRoutes(Server& server, Service& s)
{
    using Kind = Route::Kind;
    constexpr bool json = true;
    constexpr bool text = false; // a page, a file, plain text
    // Wraps a handler that needs no request; its reply is always present, so such a route needs no
    // `wait`.
    const auto always = [](std::function<Reply()> f) {
        return [f = std::move(f)](const Request&) { return std::optional<Reply>(f()); };
    };
    // The top page from the cache without waiting, unless it is due for a
    // look at the database.
    const auto cachedTop = [&s](const Request&) { return s.cachedTopPage(); };
    const auto top = [&s](const Request&) { return s.topPage(); };
    const auto styleSheet = always([&s] { return s.styleSheet(); });
    // The form, with the code a link from the game brings.
    const auto submitForm = [&s](const Request& r) {
        return std::optional<Reply>(s.submitForm(r.param("code")));
    };
    // A submission is answered within 5 s whatever the database does: 4 s
    // from its arrival to be stored, the rest for a commit under way.
    static constexpr auto kStoreWithin = std::chrono::seconds(4);
    const auto form = [&s](const Request& r) {
        // The deadline runs from the request's arrival, not from this call, so time spent reading
        // the body or queued for the pool uses up part of the 4 s.
        return s.submitFromForm(QByteArray::fromStdString(r.body), r.client,
                                r.received + kStoreWithin);
    };
    const auto api = [&s](const Request& r) {
        return s.submitFromApi(QByteArray::fromStdString(r.body), r.client,
                               r.received + kStoreWithin);
    };
    const auto scores = [&s](const Request& r, std::function<void(Reply)> send) {
        s.scores(r.param("offset"), r.param("limit"), r.param("after"), std::move(send));
    };
    const auto health = always([&s] { return s.health(); });
    const GameFiles& game = server.game();
    const auto play = [&game, &s](const Request& r) {
        // Drops the 6 characters of "/play/", which the route's prefix match guarantees are there;
        // "/play/" itself asks for an empty name.
        std::optional<Reply> file = game.reply(r.path.substr(6), r.acceptEncoding);
        return file ? *file : s.notFound();
    };
    const auto metrics = [&server, &s](const Request& r) -> std::optional<Reply> {
        // The same reply as for an unknown path, so a remote client is not told that the metrics
        // exist.
        if (!r.fromThisMachine && !server.options().publicMetrics) return s.notFound();
        return Reply{200, "text/plain; version=0.0.4; charset=utf-8",
                     server.metrics(s.counts(), s.storeHealthy())};
    };

    Routes& routes = server.routes();
    routes.setNotFound([&s] { return s.notFound(); });
    // clang-format off
    //           method  path           kind         answers  quick, wait, later
    routes.add({"GET",  "/",            Kind::Quick, text,    cachedTop, top});
    routes.add({"GET",  "/style.css",   Kind::Quick, text,    styleSheet});
    routes.add({"GET",  "/submit",      Kind::Quick, text,    submitForm});
    routes.add({"POST", "/submit",      Kind::Wait,  text,    {}, form});
    routes.add({"POST", "/api/submit",  Kind::Wait,  json,    {}, api});
    routes.add({"GET",  "/scores.json", Kind::Later, json,    {}, {}, scores});
    routes.add({"GET",  "/healthz",     Kind::Quick, text,    health});
    if (!game.empty())
        routes.add({"GET", "/play/",    Kind::Quick, text,    play});
    routes.add({"GET",  "/metrics",     Kind::Quick, text,    metrics});
    // clang-format on
}

} // namespace board
