// SPDX-License-Identifier: MIT
#include "board/metrics.h"

#include "board/service.h"

namespace board {

// Tallies requests with relaxed atomics and turns the tallies into one Prometheus page. count()
// raises several independent counters, and text() reads them one after another without a lock, so
// a scrape during traffic may see a request in one counter and not yet in another. text() reads
// through the pointers in m_shards, so a shard has to outlive its use there.
void Metrics::Shard::count(int status, double seconds)
{
    constexpr auto relaxed = std::memory_order_relaxed;
    // The status is the array index. One outside 100 to 599 is left out here but still counts in
    // requests and in the time, so the per-status series can add up to less than the total.
    if (status >= 100 && status < 600) statuses[std::size_t(status)].fetch_add(1, relaxed);
    // Only the first bound that fits is raised: 0.003 s goes to the 0.005 bucket alone. Anything
    // above 2.5 s lands in no bucket and shows only under +Inf.
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        if (seconds <= kBuckets[i]) {
            buckets[i].fetch_add(1, relaxed);
            break;
        }
    requests.fetch_add(1, relaxed);
    // Whole microseconds, with the fraction cut off, keep the sum an integer that fetch_add can
    // take.
    microseconds.fetch_add(std::uint64_t(seconds * 1e6), relaxed);
}

QByteArray Metrics::text(const SubmissionCounts& submissions, bool storeUp, int connections) const
{
    constexpr auto relaxed = std::memory_order_relaxed;
    QByteArray out;
    out += "# HELP quillorn_board_requests_total Requests answered, by status.\n"
           "# TYPE quillorn_board_requests_total counter\n";
    for (int status = 100; status < 600; ++status) {
        std::uint64_t n = 0;
        for (const Shard* s : m_shards)
            n += s->statuses[std::size_t(status)].load(relaxed);
        if (n > 0)
            out += "quillorn_board_requests_total{status=\"" + QByteArray::number(status) + "\"} " +
                   QByteArray::number(n) + '\n';
    }
    out += "# HELP quillorn_board_request_duration_seconds From the first byte of a request to "
           "the last of its answer.\n"
           "# TYPE quillorn_board_request_duration_seconds histogram\n";
    // Not reset between buckets, because Prometheus expects each bucket to include the smaller
    // ones: stored counts 2, 3, 0 come out as 2, 5, 5.
    std::uint64_t cumulative = 0;
    std::uint64_t total = 0;
    std::uint64_t micros = 0;
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        for (const Shard* s : m_shards)
            cumulative += s->buckets[i].load(relaxed);
        out += "quillorn_board_request_duration_seconds_bucket{le=\"" +
               QByteArray::number(kBuckets[i]) + "\"} " + QByteArray::number(cumulative) + '\n';
    }
    for (const Shard* s : m_shards) {
        total += s->requests.load(relaxed);
        micros += s->microseconds.load(relaxed);
    }
    // The +Inf bucket and _count print the same total, as the format requires.
    out += "quillorn_board_request_duration_seconds_bucket{le=\"+Inf\"} " +
           QByteArray::number(total) + '\n';
    out += "quillorn_board_request_duration_seconds_sum " +
           QByteArray::number(double(micros) / 1e6, 'f', 6) + '\n';
    out += "quillorn_board_request_duration_seconds_count " + QByteArray::number(total) + '\n';

    out += "# HELP quillorn_board_submissions_total Submissions, by outcome.\n"
           "# TYPE quillorn_board_submissions_total counter\n";
    const std::pair<const char*, const std::atomic<std::uint64_t>*> outcomes[] = {
        {"accepted", &submissions.accepted},
        {"duplicate", &submissions.duplicate},
        {"refused", &submissions.refused},
        {"rate_limited", &submissions.rateLimited},
        {"unavailable", &submissions.unavailable}};
    for (const auto& [name, n] : outcomes)
        out += QByteArray("quillorn_board_submissions_total{outcome=\"") + name + "\"} " +
               QByteArray::number(n->load(relaxed)) + '\n';
    out += "# HELP quillorn_board_store_up 1 while the database can be read and written.\n"
           "# TYPE quillorn_board_store_up gauge\n"
           "quillorn_board_store_up " +
           QByteArray(storeUp ? "1" : "0") + '\n';
    out += "# HELP quillorn_board_connections_open Connections open now.\n"
           "# TYPE quillorn_board_connections_open gauge\n"
           "quillorn_board_connections_open " +
           QByteArray::number(connections) + '\n';
    return out;
}

} // namespace board
