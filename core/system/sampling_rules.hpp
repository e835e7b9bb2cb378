#pragma once
// The monitor's rules over plain readings: intervals, what is due, processor shares and network
// rates.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/system_readings.hpp"
#include "core/system/system_stats.hpp"

namespace quillbay {

using Instant = std::chrono::steady_clock::time_point;

inline constexpr std::chrono::seconds kProcessRefreshPeriod{2};
inline constexpr std::chrono::seconds kBatteryReadPeriod{5};
// Rates over a shorter interval than this say nothing and are answered as 0.
inline constexpr double kShortestRateInterval = 0.05;

// Shares and rates over a shorter interval than the shortest one count only whole clock ticks
// or a few packets: noise.
inline bool long_enough_to_measure(double seconds) {
    return seconds >= kShortestRateInterval;
}

// Seconds since `previous`, whole seconds plus nanoseconds; 0 when there was none.
double seconds_since(std::optional<Instant> previous, Instant now);
// True when `last` is unset or at least `period` old.
bool is_due(std::optional<Instant> last, Instant now, std::chrono::seconds period);

// Busy share of one processor between two readings, in per cent; 0 when no time passed.
float busy_percent(const platform::CpuTimes& before, const platform::CpuTimes& after);
// The processor figures from each processor's busy share.
CpuStats cpu_stats(std::vector<float> per_core, std::string_view brand,
                   const platform::LoadAverage& load);

// Bytes over `seconds`, truncated; 0 under the shortest interval, for not-a-number and negatives;
// the largest value beyond the range.
std::uint64_t rate_per_second(std::uint64_t bytes, double seconds);

// An interface's current and previous counters.
struct TrackedInterface {
    std::string name;
    std::uint64_t rx = 0;
    std::uint64_t previous_rx = 0;
    std::uint64_t tx = 0;
    std::uint64_t previous_tx = 0;
};

// Moves each interface's counters forward; a new interface starts with previous = current and
// one no longer listed is dropped.
void refresh_interfaces(std::vector<TrackedInterface>& tracked,
                        const std::vector<platform::InterfaceCounters>& now);
// Totals and rates over `seconds`; a counter that went backwards counts 0.
NetworkStats network_stats(const std::vector<TrackedInterface>& interfaces, double seconds);

MemoryStats memory_stats(const platform::MemoryReading& m);

}  // namespace quillbay
