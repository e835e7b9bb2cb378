/*
 * Joins per-connection byte counters to the processes holding them, by inode, and turns the growth
 * since the previous call into rates. The counters and time of a call replace those of the one
 * before, so readings must be passed in the order they were taken. A connection held by two
 * processes counts towards both.
 */
#include "core/system/process_traffic.hpp"

#include <algorithm>

#include "core/text/utf8.hpp"

namespace quillbay {

std::vector<ProcessMetric> ProcessTrafficHistory::update(
    const std::vector<platform::SocketTraffic>& connections,
    const std::vector<platform::SocketHolder>& holders, Instant now) {
    const double seconds = seconds_since(previous_at_, now);
    const bool first = !previous_at_;
    std::unordered_map<std::uint64_t, Counters> current;
    current.reserve(connections.size());
    for (const auto& c : connections) current[c.inode] = {c.received, c.sent};

    struct Sum {
        ProcessMetric row;
        std::uint64_t rx_delta = 0, tx_delta = 0;
    };
    std::vector<Sum> sums;
    for (const auto& h : holders) {
        Sum s;
        s.row.pid = h.pid;
        s.row.name = to_valid_utf8(h.name);
        bool any = false;
        for (auto inode : h.inodes) {
            auto it = current.find(inode);
            if (it == current.end()) continue;  // not a TCP connection
            any = true;
            const auto& now_counters = it->second;
            s.row.rx += now_counters.received;
            s.row.tx += now_counters.sent;
            Counters before{};
            if (auto p = previous_.find(inode); p != previous_.end()) before = p->second;
            // A counter below its earlier value adds nothing; unsigned subtraction would wrap,
            // turning 300 after 500 into an enormous rate.
            if (now_counters.received > before.received)
                s.rx_delta += now_counters.received - before.received;
            if (now_counters.sent > before.sent) s.tx_delta += now_counters.sent - before.sent;
        }
        // A process whose sockets are not TCP connections, or have carried nothing yet, gets no
        // row.
        if (!any || (s.row.rx == 0 && s.row.tx == 0)) continue;
        // Without a previous reading the deltas are whole totals, not growth, so the rates stay 0.
        if (!first) {
            s.row.rx_rate = rate_per_second(s.rx_delta, seconds);
            s.row.tx_rate = rate_per_second(s.tx_delta, seconds);
        }
        sums.push_back(std::move(s));
    }
    // Only now, since the loop above compares against the old counters. Closed connections drop
    // out here.
    previous_ = std::move(current);
    previous_at_ = now;

    // Busiest now first, then most traffic overall, then by id so the order never depends on
    // the listing.
    std::sort(sums.begin(), sums.end(), [](const Sum& a, const Sum& b) {
        auto ar = a.row.rx_rate + a.row.tx_rate, br = b.row.rx_rate + b.row.tx_rate;
        if (ar != br) return ar > br;
        auto at = a.row.rx + a.row.tx, bt = b.row.rx + b.row.tx;
        if (at != bt) return at > bt;
        return a.row.pid < b.row.pid;
    });
    std::vector<ProcessMetric> rows;
    for (std::size_t i = 0; i < sums.size() && i < kTrafficRows; ++i)
        rows.push_back(std::move(sums[i].row));
    return rows;
}

}  // namespace quillbay
