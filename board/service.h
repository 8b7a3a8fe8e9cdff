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
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

namespace board {

struct Reply {
    int status = 200;
    const char* contentType = "text/html; charset=utf-8";
    QByteArray body;
    // The Content-Security-Policy, where a page needs another than the board's.
    const char* policy = nullptr;
    // More header lines, each ending in CRLF.
    std::string headers;
    // How long a cache may keep the reply without asking again.
    const char* cacheControl = "no-cache";
    // The entity tag, quoted; left empty, a 200 to a GET is tagged by its body.
    std::string etag;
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
        // The top page is looked at again, and rebuilt if anything was
        // committed, at most once in this many milliseconds.
        int refreshMs = 250;
        bool playLink = false; // the top page links to the game at /play/
    };
    using Today = std::function<QDate()>;

    Service(Store& store, Options options, RateLimiter::Clock clock, Today today);

    Reply topPage();
    // The top page when it can be had without waiting for the database.
    std::optional<Reply> cachedTopPage();
    // How often the top page was built: once per change seen, not per write.
    std::uint64_t pagesBuilt() const { return m_pagesBuilt.load(); }
    Reply styleSheet();
    // The form, with the code a link from the game fills in.
    Reply submitForm(const QString& code = {});
    using Deadline = Store::Clock::time_point;
    // An application/x-www-form-urlencoded body with `code` and `name`. Not
    // stored by `deadline`, it is refused as unavailable and never stored.
    Reply submitFromForm(const QByteArray& body, const QString& client,
                         Deadline deadline = Deadline::max());
    // {"name": ..., "code": ...}
    Reply submitFromApi(const QByteArray& body, const QString& client,
                        Deadline deadline = Deadline::max());
    // By offset, or after the cursor that the previous page gave as "next".
    // `done` runs on the store's reader, or at once for a refusal.
    void scores(const QString& offset, const QString& limit, const QString& after,
                std::function<void(Reply)> done);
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
    Outcome submit(const QString& code, const QString& name, const QString& client,
                   Deadline deadline);

    Reply unavailable(bool api) const;
    // Under the refresh lock: the top page read and made again.
    bool rebuildTop();
    // Before a submission is answered as taken: the page includes it.
    void catchUp(std::uint64_t written);

    Store& m_store;
    Options m_options;
    SubmissionCounts m_counts;
    RateLimiter m_limiter;
    Today m_today;
    RateLimiter::Clock m_clock;
    // Readers of the page never wait for each other, nor for a rebuild: one
    // of them looks for changes while the others take the page as it was.
    std::shared_mutex m_cacheMutex;
    std::mutex m_refreshMutex;
    std::atomic<std::int64_t> m_checkedAt{0};
    std::atomic<bool> m_refreshing{false};
    std::uint64_t m_cachedChanges = 0;
    // This server's own submissions taken, and how many of them the cached
    // page was read after: a submission is answered only once the page is
    // rebuilt after it, so that a player finds his entry on the next page.
    std::atomic<std::uint64_t> m_ownWrites{0};
    std::atomic<std::uint64_t> m_cachedOwn{0};
    std::atomic<std::uint64_t> m_pagesBuilt{0};
    QByteArray m_cachedTop;
};

} // namespace board
