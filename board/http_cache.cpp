// SPDX-License-Identifier: MIT
#include "board/http_cache.h"

#include <cstdio>
#include <functional>

namespace board {

// Spares a client a body it already holds. revalidate() makes sure a 200 has a tag, taking one
// from entityTag() if the reply brought none, and has noneMatchNames() look for it in the client's
// list; a match turns the reply into an empty 304.
std::string entityTag(QByteArrayView body)
{
    // libstdc++'s byte hash has a fixed seed; with the length it tells apart
    // every page a cache could hold.
    const std::size_t h =
        std::hash<std::string_view>{}(std::string_view(body.data(), std::size_t(body.size())));
    char text[48];
    std::snprintf(text, sizeof text, "\"%016zx-%zx\"", h, std::size_t(body.size()));
    return text;
}

bool noneMatchNames(std::string_view value, std::string_view tag)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!value.empty()) {
        while (!value.empty() && (blank(value.front()) || value.front() == ','))
            value.remove_prefix(1);
        if (value.empty()) break;
        if (value.front() == '*') return true;
        if (value.starts_with("W/")) value.remove_prefix(2);
        // A malformed list counts as no match, so the client gets the full reply.
        if (value.empty() || value.front() != '"') return false;
        const std::size_t close = value.find('"', 1);
        if (close == std::string_view::npos) return false;
        // The quotes are part of the comparison, as `tag` carries its own.
        if (value.substr(0, close + 1) == tag) return true;
        value.remove_prefix(close + 1);
    }
    return false;
}

void revalidate(Reply& reply, std::string_view ifNoneMatch)
{
    if (reply.status != 200) return;
    if (reply.etag.empty()) reply.etag = entityTag(reply.body);
    if (ifNoneMatch.empty() || !noneMatchNames(ifNoneMatch, reply.etag)) return;
    reply.status = 304;
    reply.body.clear();
}

} // namespace board
