#pragma once
// Per-process TCP traffic: each process's totals over its open connections, and its rates since
// the previous reading, busiest first.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/platform/socket_traffic.hpp"
#include "core/system/process_metric.hpp"
#include "core/system/sampling_rules.hpp"

namespace quillbay {

inline constexpr std::size_t kTrafficRows = 14;

// What the previous reading saw, for rates.
class ProcessTrafficHistory {
  public:
    // The rows for this reading; remembers it for the next. Rates are 0 on the first reading and
    // under the shortest interval. A connection first seen now counts whole towards the rates,
    // since it opened after the previous reading.
    std::vector<ProcessMetric> update(const std::vector<platform::SocketTraffic>& connections,
                                      const std::vector<platform::SocketHolder>& holders,
                                      Instant now);

  private:
    struct Counters {
        std::uint64_t received = 0;
        std::uint64_t sent = 0;
    };
    std::unordered_map<std::uint64_t, Counters> previous_;
    std::optional<Instant> previous_at_;
};

}  // namespace quillbay
