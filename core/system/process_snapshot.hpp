#pragma once
// The process table as last read: each process's figures and what a processor share is measured
// from. Refreshing it reads the platform's process records; a process that has exited (a zombie
// included: it runs no more) is dropped.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/system/process_rules.hpp"
#include "core/system/sampling_rules.hpp"

namespace quillbay {

enum class OwnerRead { never, when_unknown, always };

// Which figures a refresh reads.
struct ProcessKinds {
    bool cpu = false;
    bool memory = false;
    bool disk = false;
    OwnerRead owner = OwnerRead::never;
};

// A process's share of one processor between two readings of its processor time, in per cent.
float process_cpu_percent(std::uint64_t ticks_before, std::uint64_t ticks_after, double seconds,
                          double ticks_per_second);

class ProcessSnapshot {
  public:
    struct Entry {
        bool known = false;
        std::string name;
        std::string short_name;
        std::string program_name;
        bool kernel_thread = false;
        std::optional<std::uint32_t> parent;
        std::uint64_t start_ticks = 0;  // tells a reused id from the process that had it
        std::optional<std::uint64_t> cpu_ticks;
        std::optional<Instant> cpu_read_at;
        float cpu = 0;
        std::uint64_t memory = 0;
        std::uint64_t disk_read = 0;
        std::uint64_t disk_written = 0;
        std::uint64_t run_time = 0;
        std::optional<std::uint32_t> owner;
        bool owner_read = false;
    };

    // Every process, dropping those that exited.
    void refresh_all(const ProcessKinds& kinds, Instant now);
    // One process; false (and dropped) when it is not running.
    bool refresh_one(std::uint32_t pid, const ProcessKinds& kinds, Instant now);

    const std::map<std::uint32_t, Entry>& entries() const { return entries_; }
    // Figures of every process, in enumeration order (by id).
    std::vector<ProcessFigures> figures() const;

  private:
    void read_into(std::uint32_t pid, Entry& entry, const ProcessKinds& kinds, Instant now,
                   std::optional<double> uptime, bool& alive);
    std::map<std::uint32_t, Entry> entries_;
};

}  // namespace quillbay
