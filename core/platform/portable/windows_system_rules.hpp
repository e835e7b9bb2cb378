#pragma once
// How Windows' own figures become the monitor's readings: processor times, memory with the swap
// taken from the commit figures, which interfaces count, and the names of the architecture and
// the system.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform/system_readings.hpp"

namespace quillbay {

// One processor's times as Windows counts them, in 100 ns units; its kernel time includes the
// idle time.
platform::CpuTimes cpu_times_from_windows(std::uint64_t idle, std::uint64_t kernel,
                                          std::uint64_t user);

// Physical memory in bytes, and the commit figures in pages of `page_size` bytes.
struct WindowsMemoryFigures {
    std::uint64_t physical_total = 0;
    std::uint64_t physical_available = 0;
    std::uint64_t commit_limit_pages = 0;
    std::uint64_t commit_total_pages = 0;
    std::uint64_t physical_total_pages = 0;
    std::uint64_t page_size = 0;
};

// The page file's size is what the commit limit allows beyond physical memory, and its use what
// the committed memory takes beyond it; each floored at 0 and saturating.
platform::MemoryReading memory_from_windows(const WindowsMemoryFigures& figures);

// One row of Windows' interface table, as far as choosing it goes.
struct WindowsInterfaceRow {
    std::uint64_t transmit_link_speed = 0;
    std::uint64_t receive_link_speed = 0;
    bool disconnected = false;
    // A filter driver's layer over an adapter repeats the adapter's own counters.
    bool filter_layer = false;
    std::string hardware_address;  // its bytes, as many as the row says
};

// Interfaces with a link speed, not disconnected, with a hardware address, and not a filter
// layer over another one.
bool is_counted_interface(const WindowsInterfaceRow& row);

// The architecture's name from the system's processor architecture code (as Linux names them);
// `built_for` when the code is one the system does not know either.
std::string architecture_name(std::uint16_t processor_architecture, std::string_view built_for);

// The product name as the system records it; Windows 11 still records "Windows 10" there, and
// tells itself apart only by its build number (22000 and later).
std::string windows_product_name(std::string_view recorded, std::uint32_t build);

}  // namespace quillbay
