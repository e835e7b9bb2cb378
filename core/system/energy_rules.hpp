#pragma once
// The energy table's rules: each process's share of all processors, and when the stored table is
// too old.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/system/process_metric.hpp"
#include "core/system/sampling_rules.hpp"

namespace quillbay {

inline constexpr std::chrono::seconds kEnergyCachePeriod{30};
inline constexpr std::size_t kEnergyRows = 40;

struct ProcessCpu {
    std::uint32_t pid = 0;
    std::string name;
    float cpu = 0;  // per cent of one logical processor
};

// Rows of the processes with a share above 0, largest first (stable), at most 40. `processors`
// is the number of logical processors; 0 counts as 1.
std::vector<ProcessMetric> energy_rows(const std::vector<ProcessCpu>& processes,
                                       std::size_t processors);

// Forced, never refreshed, or refreshed at least 30 whole seconds ago.
bool energy_cache_is_stale(bool force, std::optional<Instant> refreshed_at, Instant now);

}  // namespace quillbay
