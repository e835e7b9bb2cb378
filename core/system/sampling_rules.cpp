/*
 * Turns raw counter readings into the monitor's figures by plain arithmetic. Nothing is remembered
 * here: the caller hands in the earlier instant or reading and keeps the new one. For network
 * rates, refresh_interfaces must run once per reading, and network_stats must then get the seconds
 * between those same two readings. Without an earlier reading a share or rate comes out as 0,
 * while is_due answers true so that the first read happens.
 */
#include "core/system/sampling_rules.hpp"

#include <cmath>
#include <limits>
#include <unordered_map>

namespace quillbay {

// The 0 for a first call is below kShortestRateInterval, so rates worked out from it are 0 too.
double seconds_since(std::optional<Instant> previous, Instant now) {
    if (!previous) return 0;
    auto elapsed = now - *previous;
    // 2.5 s splits into 2 whole seconds and 500,000,000 ns, which add up to 2 + 0.5.
    auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
    auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed - whole);
    return static_cast<double>(whole.count()) + static_cast<double>(nanos.count()) / 1e9;
}

// The bound is inclusive: with a period of 2 s, a read 1.999 s old is not due and one exactly 2 s
// old is.
bool is_due(std::optional<Instant> last, Instant now, std::chrono::seconds period) {
    return !last || now - *last >= period;
}

float busy_percent(const platform::CpuTimes& before, const platform::CpuTimes& after) {
    // The counters are unsigned, so one that went backwards would wrap to a huge difference if
    // subtracted.
    if (after.total <= before.total || after.busy < before.busy) return 0.0f;
    const double total = static_cast<double>(after.total - before.total);
    const double busy = static_cast<double>(after.busy - before.busy);
    // Going from total 1000, busy 400 to total 1200, busy 450 gives 50 / 200, or 25. The cap
    // covers busy growing by more than total.
    return static_cast<float>(std::min(100.0, busy / total * 100.0));
}

CpuStats cpu_stats(std::vector<float> per_core, std::string_view brand,
                   const platform::LoadAverage& load) {
    CpuStats c;
    float sum = 0.0f;
    for (float f : per_core) sum += f;
    // An empty list would otherwise divide by zero.
    c.usage = per_core.empty() ? 0.0f : sum / static_cast<float>(per_core.size());
    c.core_count = per_core.size();
    // Without processors there is no first one to name.
    if (!per_core.empty()) {
        auto first = brand.find_first_not_of(" \t\n\r\f\v");
        auto last = brand.find_last_not_of(" \t\n\r\f\v");
        // A brand of nothing but white space has no first position, and substr would throw on
        // npos.
        c.brand = first == std::string_view::npos
                      ? std::string()
                      : std::string(brand.substr(first, last - first + 1));
    }
    // Moved last, because the sum, the size and the empty check above still read the list.
    c.per_core = std::move(per_core);
    c.load_avg = load;
    return c;
}

std::uint64_t rate_per_second(std::uint64_t bytes, double seconds) {
    // Not-a-number fails this comparison as well, so the division below never sees it or a zero.
    if (!long_enough_to_measure(seconds)) return 0;
    const double rate = static_cast<double>(bytes) / seconds;
    if (std::isnan(rate) || rate <= 0) return 0;
    // The limit is 2^64, the first double past the range; converting it or anything larger to the
    // integer type would be undefined.
    if (rate >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(rate);
}

void refresh_interfaces(std::vector<TrackedInterface>& tracked,
                        const std::vector<platform::InterfaceCounters>& now) {
    // The map points into `tracked`, which must therefore stay untouched until the loop below is
    // done. If a name occurs twice, emplace keeps the first.
    std::unordered_map<std::string, const TrackedInterface*> before;
    for (const auto& t : tracked) before.emplace(t.name, &t);
    std::vector<TrackedInterface> next;
    next.reserve(now.size());
    for (const auto& c : now) {
        TrackedInterface t{c.name, c.rx_bytes, c.rx_bytes, c.tx_bytes, c.tx_bytes};
        if (auto it = before.find(c.name); it != before.end()) {
            t.previous_rx = it->second->rx;
            t.previous_tx = it->second->tx;
        }
        next.push_back(std::move(t));
    }
    tracked = std::move(next);
}

NetworkStats network_stats(const std::vector<TrackedInterface>& interfaces, double seconds) {
    NetworkStats n;
    // Differences are taken per interface, so one reset counter cannot cancel another's traffic.
    // With rx going 500 to 700 on one and 900 to 100 on the other, the delta is 200 and the total
    // 800.
    std::uint64_t rx_delta = 0, tx_delta = 0;
    for (const auto& i : interfaces) {
        if (i.rx > i.previous_rx) rx_delta += i.rx - i.previous_rx;
        if (i.tx > i.previous_tx) tx_delta += i.tx - i.previous_tx;
        n.rx_total += i.rx;
        n.tx_total += i.tx;
    }
    n.rx_rate = rate_per_second(rx_delta, seconds);
    n.tx_rate = rate_per_second(tx_delta, seconds);
    return n;
}

MemoryStats memory_stats(const platform::MemoryReading& m) {
    MemoryStats s;
    s.total = m.total;
    // A reading taken mid-update can claim more available than installed.
    s.available = std::min(m.available, m.total);
    // Cannot wrap below zero, since available was capped at total.
    s.used = s.total - s.available;
    s.swap_total = m.swap_total;
    s.swap_used = m.swap_total > m.swap_free ? m.swap_total - m.swap_free : 0;
    return s;
}

}  // namespace quillbay
