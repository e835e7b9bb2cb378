#pragma once
// Plain records of what the system reports about its processors, memory, network interfaces,
// processes and host. The platform layer fills them; the monitor's rules work on them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quillbay::platform {

// One logical processor's cumulative times, in the system's units (clock ticks; 100 ns on Windows).
struct CpuTimes {
    std::uint64_t busy = 0;   // every tick not spent idle or waiting for I/O
    std::uint64_t total = 0;  // every tick
};

struct MemoryReading {
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    std::uint64_t swap_total = 0;
    std::uint64_t swap_free = 0;
};

// One network interface's cumulative byte counters.
struct InterfaceCounters {
    std::string name;
    std::uint64_t rx_bytes = 0;
    std::uint64_t tx_bytes = 0;
};

// What a process's stat line says (on Windows, what its handle tells), times in the units of
// clock_ticks_per_second().
struct ProcessStat {
    std::uint32_t pid = 0;
    // The name shown, as bytes: on Linux the full name (the kernel's short name where it was not
    // cut, else the program's file name or command line word it was cut from); on Windows the
    // executable's file name.
    std::string name;
    std::uint64_t cpu_ticks = 0;    // user + system time
    std::uint64_t start_ticks = 0;  // since boot
    std::uint64_t rss_pages = 0;    // resident pages (Windows: the working set)
    // Linux: the kernel's own name, cut to 15 bytes, and the file name of the program it runs
    // (empty when another user's process keeps it to itself). Empty on Windows.
    std::string short_name{};
    std::string program_name{};
    // Run by the kernel itself (Linux: a kernel thread); never a user's to stop.
    bool kernel_thread = false;
    // Ended, with only its exit status left for its parent to collect (a zombie).
    bool exited = false;
    // The process that started it, as far as the system tells (Windows: as the last listing saw).
    std::optional<std::uint32_t> parent{};
};

// What a process's status text says that the stat line does not.
struct ProcessStatus {
    // The owner's user id; on Windows the number user_accounts gave the owner's identifier.
    std::optional<std::uint32_t> real_uid;
    std::optional<std::uint64_t> rss_bytes;
};

struct ProcessIo {
    std::uint64_t read_bytes = 0;     // every byte read, not only from disk
    std::uint64_t written_bytes = 0;  // every byte written
};

using LoadAverage = std::array<double, 3>;

}  // namespace quillbay::platform
