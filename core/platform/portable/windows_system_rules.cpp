/*
 * Turns raw Windows figures into the monitor's readings through functions that keep no state and
 * work only on their arguments. The figures are unsigned, so each subtraction is guarded against
 * wrapping round to a huge number. An unlisted architecture code or an unmatched product name
 * falls back to text the caller supplied.
 */
#include "core/platform/portable/windows_system_rules.hpp"

#include <algorithm>
#include <limits>

namespace quillbay {

platform::CpuTimes cpu_times_from_windows(std::uint64_t idle, std::uint64_t kernel,
                                          std::uint64_t user) {
    platform::CpuTimes t;
    // Idle is already inside kernel: idle 60, kernel 80 and user 20 give total 100, busy 40.
    t.total = kernel + user;
    // A processor read mid-update can claim more idle time than kernel time.
    t.busy = t.total - std::min(idle, kernel);
    return t;
}

namespace {

// (a − b) × page, with a − b floored at 0 and the product saturating.
std::uint64_t pages_beyond(std::uint64_t a, std::uint64_t b, std::uint64_t page) {
    if (a <= b) return 0;
    const std::uint64_t pages = a - b;
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    // Dividing the maximum detects overflow before the multiplication could wrap; the zero test
    // keeps the division defined.
    if (page != 0 && pages > kMax / page) return kMax;
    return pages * page;
}

}  // namespace

platform::MemoryReading memory_from_windows(const WindowsMemoryFigures& f) {
    platform::MemoryReading m;
    m.total = f.physical_total;
    m.available = f.physical_available;
    // With 4096-byte pages, a limit of 1500, 1200 committed and 1000 physical give 2048000 bytes
    // of swap, 819200 used and 1228800 free.
    m.swap_total = pages_beyond(f.commit_limit_pages, f.physical_total_pages, f.page_size);
    const auto swap_used = pages_beyond(f.commit_total_pages, f.physical_total_pages, f.page_size);
    m.swap_free = m.swap_total > swap_used ? m.swap_total - swap_used : 0;
    return m;
}

bool is_counted_interface(const WindowsInterfaceRow& row) {
    // A speed in either direction is enough to pass.
    if (row.transmit_link_speed == 0 && row.receive_link_speed == 0) return false;
    if (row.disconnected || row.filter_layer) return false;
    // An address of zeros is no address.
    return std::any_of(row.hardware_address.begin(), row.hardware_address.end(),
                       [](char byte) { return byte != 0; });
}

std::string architecture_name(std::uint16_t processor_architecture, std::string_view built_for) {
    // The system's PROCESSOR_ARCHITECTURE_* codes.
    switch (processor_architecture) {
        case 0:
            return "x86";
        case 5:
            return "arm";
        case 6:
            return "ia64";
        case 9:
            return "x86_64";
        case 12:
            return "aarch64";
        default:
            return std::string(built_for);
    }
}

std::string windows_product_name(std::string_view recorded, std::uint32_t build) {
    constexpr std::string_view kTen = "Windows 10";
    const auto at = recorded.find(kTen);
    // Both conditions matter: "Windows 10 Pro" becomes "Windows 11 Pro" at build 22000 but stays
    // as recorded at 21999.
    if (build < 22000 || at == std::string_view::npos) return std::string(recorded);
    std::string name(recorded);
    name.replace(at, kTen.size(), "Windows 11");
    return name;
}

}  // namespace quillbay
