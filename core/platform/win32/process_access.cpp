#include "core/platform/win32/process_access.hpp"

namespace quillbay::platform::win32 {
namespace {

std::uint64_t from_filetime(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// When the machine started, in 100 ns units since 1601, as the system clock puts it: now less
// the time since the start. Taken once, so that start figures never drift within a run.
std::uint64_t machine_start() {
    static const std::uint64_t start = [] {
        FILETIME now{};
        ::GetSystemTimeAsFileTime(&now);
        const std::uint64_t since_start = ::GetTickCount64() * 10'000;
        const std::uint64_t at = from_filetime(now);
        return at > since_start ? at - since_start : 0;
    }();
    return start;
}

}  // namespace

OwnedHandle open_process(std::uint32_t pid, DWORD extra) {
    return OwnedHandle(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | extra, FALSE, pid));
}

bool is_running(HANDLE process) {
    DWORD code = 0;
    return ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
}

std::optional<std::uint64_t> start_ticks_of(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return std::nullopt;
    const std::uint64_t at = from_filetime(created);
    const std::uint64_t start = machine_start();
    return at > start ? at - start : 0;
}

double seconds_since_machine_start() {
    return static_cast<double>(::GetTickCount64()) / 1000.0;
}

}  // namespace quillbay::platform::win32
