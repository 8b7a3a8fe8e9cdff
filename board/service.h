// SPDX-License-Identifier: MIT
#pragma once

#include "board/rate_limiter.h"
#include "board/store.h"
#include "board/submission.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>

namespace board {

struct Reply {
    int status = 200;
    const char* contentType = "text/html; charset=utf-8";
    QByteArray body;
};

// Submissions by outcome, for /metrics.
struct SubmissionCounts {
    std::atomic<std::uint64_t> accepted{0};
    std::atomic<std::uint64_t> duplicate{0};
    std::atomic<std::uint64_t> refused{0};
    std::atomic<std::uint64_t> rateLimited{0};
    std::atomic<std::uint64_t> unavailable{0};
};

// What each address of the board answers, apart from HTTP itself: the
// server hands over the parts of a request and sends back the reply.
class Service {
  public:
    struct Options {
        Limits limits;
        int maxPerMinute = 20; // submissions per address; 0: no limit
    };
    using Today = std::function<QDate()>;

    Service(Store& store, Options options, RateLimiter::Clock clock, Today today);

    Reply topPage();
    // The top page when it can be had without waiting for the database.
    std::optional<Reply> cachedTopPage();
    Reply styleSheet();
    Reply submitForm();
    // An application/x-www-form-urlencoded body with `code` and `name`.
    Reply submitFromForm(const QByteArray& body, const QString& client);
    // {"name": ..., "code": ...}
    Reply submitFromApi(const QByteArray& body, const QString& client);
    Reply scores(const QString& offset, const QString& limit);
    // 200 while the store can be read and written, else 503 with the reason.
    Reply health();
    bool storeHealthy() const;
    const SubmissionCounts& counts() const { return m_counts; }
    Reply notFound();
    static Reply tooLarge(bool api);
    static Reply lengthRequired(bool api);

  private:
    struct Outcome {
        int status = 400;
        Refusal refusal;
        Store::AddResult added;
        Entry entry;
    };
    Outcome submit(const QString& code, const QString& name, const QString& client);

    Reply unavailable(bool api) const;

    Store& m_store;
    Options m_options;
    SubmissionCounts m_counts;
    RateLimiter m_limiter;
    Today m_today;
    // Readers of the page never wait for each other, only for a rebuild.
    std::shared_mutex m_cacheMutex;
    std::uint64_t m_cachedGeneration = ~std::uint64_t{0};
    QByteArray m_cachedTop;
};

} // namespace board
