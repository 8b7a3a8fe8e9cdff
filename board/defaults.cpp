// SPDX-License-Identifier: MIT
#include "board/defaults.h"

#include "board/request_limits.h"
#include "board/server.h"
#include "board/service.h"
#include "board/submission.h"

#include <utility>
#include <vector>

namespace board {

// Fills named placeholders in a text with default settings, read from freshly constructed option
// structs and from the request limit constants, so a changed default shows up here by itself.
QString withDefaults(QString text, bool roff)
{
    const Server::Options server;
    const Service::Options service;
    const Limits limits;
    const auto n = [](auto value) { return QString::number(value); };
    // A new placeholder needs a row here, or it stays in the text as written. Limits held in bytes
    // are divided down to whole KiB: 8192 would print as 8.
    const std::vector<std::pair<const char*, QString>> defaults = {
        {"listen", server.host + QLatin1Char(':') + n(server.port)},
        {"threads", n(server.threads)},
        {"head-timeout", n(server.headTimeoutSeconds)},
        {"body-timeout", n(server.bodyTimeoutSeconds)},
        {"idle-timeout", n(server.idleTimeoutSeconds)},
        {"drain-timeout", n(server.drainTimeoutSeconds)},
        {"max-connections", n(server.maxConnections)},
        {"max-connections-per-address", n(server.maxPerAddress)},
        {"web", server.gameDir},
        {"max-per-minute", n(service.maxPerMinute)},
        {"min-seconds-per-round", n(limits.minSecondsPerRound)},
        {"max-head-kib", n(qulonglong(limits::kMaxHead / 1024))},
        {"max-fields", n(qulonglong(limits::kMaxFields))},
        {"max-body-kib", n(qulonglong(limits::kMaxBody / 1024))},
    };
    for (auto [name, value] : defaults) {
        // Only the value is escaped, before it goes in, so hyphens already in the text stay
        // untouched.
        if (roff) value.replace(QLatin1Char('-'), QStringLiteral("\\-"));
        text.replace(QStringLiteral("${%1}").arg(QLatin1String(name)), value);
    }
    return text;
}

} // namespace board
