#pragma once
// The long-lived system sampler: what was read last and when, so every figure that needs an
// interval is measured over the time since the previous call.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/platform/system_readings.hpp"
#include "core/system/battery_status.hpp"
#include "core/system/process_metric.hpp"
#include "core/system/process_row.hpp"
#include "core/system/process_snapshot.hpp"
#include "core/system/sampling_rules.hpp"
#include "core/system/system_stats.hpp"

namespace quillbay {

// What the checks of a stop found: the process to signal, identified by its start.
struct StopTarget {
    std::uint32_t pid = 0;
    std::uint64_t start_ticks = 0;
};

class Sampler {
  public:
    // Takes a first processor and process reading, waits about 200 ms and reads again, so the
    // first answer already has shares measured over a real interval. `power_supply_root` is
    // where batteries are read from.
    explicit Sampler(std::string power_supply_root = "/sys/class/power_supply");

    SystemStats stats(Instant now);
    // Every process the last refresh saw (refreshed first when one is due), in id order.
    std::vector<ProcessRow> all_processes(Instant now);

    // The checks of a stop that need the process table: gone, protected, another user's.
    std::expected<StopTarget, std::string> check_stop(std::uint32_t pid, Instant now);

  private:
    std::optional<std::string> user_name(std::uint32_t uid);
    void refresh_processors(Instant now);
    void refresh_processes_when_due(Instant now);

    std::string power_supply_root_;
    std::vector<platform::CpuTimes> cpu_times_;
    std::optional<Instant> processors_read_at_;
    std::vector<float> per_core_;
    std::string brand_;
    ProcessSnapshot processes_;
    // Account names by user id, each looked up once and kept for the run.
    std::unordered_map<std::uint32_t, std::optional<std::string>> users_;
    std::vector<TrackedInterface> networks_;
    std::optional<BatteryStatus> battery_;
    std::vector<ProcessRow> rows_;
    std::vector<ProcessFigures> figures_;
    std::optional<Instant> previous_call_;
    std::optional<Instant> previous_process_refresh_;
    std::optional<Instant> previous_battery_read_;
};

// The owner of the program's own process, read once per run; nothing when it cannot be told.
std::optional<std::uint32_t> current_user();

}  // namespace quillbay
