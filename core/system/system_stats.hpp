/*
 * Plain records that carry one sample from the rules that compute it to the JSON writers declared
 * at the end. SystemStats gathers the others by value, so a finished sample shares nothing with
 * the state it came from.
 */
#pragma once
// The monitor's answer: processor, memory, network, battery, busiest processes and host facts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/system/battery_status.hpp"
#include "core/system/process_row.hpp"

namespace quillbay {

// Declared only, as the functions below take it by reference and need no more.
class JsonWriter;

struct CpuStats {
    float usage = 0;  // mean of per_core
    std::vector<float> per_core;
    // Set from the size of per_core, so the two agree.
    std::uint64_t core_count = 0;
    // Empty when there are no processors.
    std::string brand;
    std::array<double, 3> load_avg{0, 0, 0};
};

struct MemoryStats {
    std::uint64_t total = 0;
    // Total less available, not a separate reading.
    std::uint64_t used = 0;
    std::uint64_t available = 0;
    std::uint64_t swap_total = 0;
    std::uint64_t swap_used = 0;
};

struct NetworkStats {
    std::uint64_t rx_rate = 0;
    std::uint64_t tx_rate = 0;
    // Sum of the interfaces' current counters, so it can fall when one disappears.
    std::uint64_t rx_total = 0;
    std::uint64_t tx_total = 0;

    bool operator==(const NetworkStats&) const = default;
};

struct HostInfo {
    std::string name;
    std::string os;
    std::string kernel;
    std::string arch;
    std::uint64_t uptime = 0;
};

struct SystemStats {
    CpuStats cpu;
    MemoryStats memory;
    NetworkStats network;
    // Unset is written as null in the JSON.
    std::optional<BatteryStatus> battery;
    std::vector<ProcessRow> processes;
    HostInfo host;
};

void write_json(JsonWriter& w, const CpuStats& c);
void write_json(JsonWriter& w, const MemoryStats& m);
void write_json(JsonWriter& w, const NetworkStats& n);
void write_json(JsonWriter& w, const HostInfo& h);
void write_json(JsonWriter& w, const SystemStats& s);

}  // namespace quillbay
