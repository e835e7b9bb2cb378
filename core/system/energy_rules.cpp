/*
 * Turns per-process CPU figures into the ranked energy table and decides when a stored table is
 * too old to serve.
 */
#include "core/system/energy_rules.hpp"

#include <algorithm>

#include "core/text/utf8.hpp"

namespace quillbay {

std::vector<ProcessMetric> energy_rows(const std::vector<ProcessCpu>& processes,
                                       std::size_t processors) {
    const float n = processors == 0 ? 1.0f : static_cast<float>(processors);
    std::vector<ProcessMetric> rows;
    for (const auto& p : processes) {
        // A process at 120 per cent of one processor on a machine with 8 gets 15.
        const float value = p.cpu / n;
        if (!(value > 0.0f)) continue;  // idle, or not a number
        ProcessMetric m;
        m.pid = p.pid;
        m.name = to_valid_utf8(p.name);
        m.value = static_cast<double>(value);
        rows.push_back(std::move(m));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.value > b.value; });
    if (rows.size() > kEnergyRows) rows.resize(kEnergyRows);
    return rows;
}

bool energy_cache_is_stale(bool force, std::optional<Instant> refreshed_at, Instant now) {
    if (force || !refreshed_at) return true;
    // The cast drops fractions: at 29.9 seconds the age counts as 29 and the table is still fresh,
    // at 30.0 it is stale.
    return std::chrono::duration_cast<std::chrono::seconds>(now - *refreshed_at) >=
           kEnergyCachePeriod;
}

}  // namespace quillbay
