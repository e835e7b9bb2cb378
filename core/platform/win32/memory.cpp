// Physical memory from the global memory status; the page file from the commit figures.

#include "core/platform/memory.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "core/platform/portable/windows_system_rules.hpp"

namespace quillbay::platform {

MemoryReading read_memory() {
    WindowsMemoryFigures figures;
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (::GlobalMemoryStatusEx(&status)) {
        figures.physical_total = status.ullTotalPhys;
        figures.physical_available = status.ullAvailPhys;
    }
    PERFORMANCE_INFORMATION performance{};
    performance.cb = sizeof performance;
    if (::GetPerformanceInfo(&performance, sizeof performance)) {
        figures.commit_limit_pages = performance.CommitLimit;
        figures.commit_total_pages = performance.CommitTotal;
        figures.physical_total_pages = performance.PhysicalTotal;
        figures.page_size = performance.PageSize;
    }
    return memory_from_windows(figures);
}

}  // namespace quillbay::platform
