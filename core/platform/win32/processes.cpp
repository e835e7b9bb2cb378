// Processes through the tool-help listing and each process's own handle, opened with the limited
// query right that a user has over most processes. Times are in the system's 100 ns units.

#include "core/platform/processes.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <tlhelp32.h>

#include <cwchar>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/platform/win32/account_ids.hpp"
#include "core/platform/win32/process_access.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

using win32::OwnedHandle;

// The executable names of the last listing, for processes whose handle another account keeps
// to itself: they still show, with their name and nothing else.
struct ListedNames {
    // Guards both maps. Each lookup copies its answer out under the lock, as the next listing
    // replaces the maps whole.
    std::mutex mutex;
    std::unordered_map<std::uint32_t, std::string> names;
    std::unordered_map<std::uint32_t, std::uint32_t> parents;
};

ListedNames& listed_names() {
    static ListedNames listed;
    return listed;
}

std::optional<std::string> listed_name(std::uint32_t pid) {
    auto& listed = listed_names();
    std::lock_guard lock(listed.mutex);
    auto it = listed.names.find(pid);
    if (it == listed.names.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint32_t> listed_parent(std::uint32_t pid) {
    auto& listed = listed_names();
    std::lock_guard lock(listed.mutex);
    auto it = listed.parents.find(pid);
    if (it == listed.parents.end()) return std::nullopt;
    return it->second;
}

// The file name of the process's executable.
std::optional<std::string> image_name(HANDLE process) {
    std::wstring path(MAX_PATH, L'\0');
    // Tries 260, then 2,080, then 16,640 characters. A path too long for the last gives nothing,
    // and read_process_stat falls back on the listed name.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto size = static_cast<DWORD>(path.size());
        if (::QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
            // On success size holds the length without the NUL, so the cut drops the unused tail.
            // In C:\Tools\app.exe the last slash is at 8 and the name starts at 9.
            path.resize(size);
            const auto slash = path.find_last_of(L"\\/");
            return win32::to_utf8(slash == std::wstring::npos
                                      ? std::wstring_view(path)
                                      : std::wstring_view(path).substr(slash + 1));
        }
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
        path.assign(path.size() * 8, L'\0');  // past MAX_PATH
    }
    return std::nullopt;
}

std::uint64_t from_filetime(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace

// Walks one snapshot into local maps and swaps them in at the end, so the lock is not held during
// the walk. A failed snapshot returns an empty list and leaves the previous names and parents in
// place.
std::vector<std::uint32_t> list_process_ids() {
    std::vector<std::uint32_t> out;
    std::unordered_map<std::uint32_t, std::string> names;
    std::unordered_map<std::uint32_t, std::uint32_t> parents;
    HANDLE taken = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // Checked before the wrapping: this call fails with INVALID_HANDLE_VALUE, while OwnedHandle
    // counts only null as empty and would try to close it.
    if (taken == INVALID_HANDLE_VALUE) return out;
    OwnedHandle listing(taken);
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set first.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(listing.get(), &entry); more;
         more = ::Process32NextW(listing.get(), &entry)) {
        // Id 0 is the idle processors' stand-in, not a process.
        if (entry.th32ProcessID == 0) continue;
        out.push_back(entry.th32ProcessID);
        parents.emplace(entry.th32ProcessID, entry.th32ParentProcessID);
        names.emplace(
            entry.th32ProcessID,
            win32::to_utf8(std::wstring_view(
                entry.szExeFile, ::wcsnlen(entry.szExeFile, std::size(entry.szExeFile)))));
    }
    auto& listed = listed_names();
    std::lock_guard lock(listed.mutex);
    listed.names = std::move(names);
    listed.parents = std::move(parents);
    return out;
}

// Works from the process's own handle where it can be opened. The parent comes from the last
// listing either way, so it is empty for a process that listing did not hold.
std::optional<ProcessStat> read_process_stat(std::uint32_t pid) {
    if (pid == 0) return std::nullopt;
    // No other system call may come between this and GetLastError, which tells a refused process
    // from one that is gone.
    OwnedHandle process = win32::open_process(pid);
    if (!process) {
        // Another account's process that the last listing saw: its name, no figures.
        if (::GetLastError() != ERROR_ACCESS_DENIED) return std::nullopt;
        auto name = listed_name(pid);
        if (!name) return std::nullopt;
        ProcessStat stat;
        stat.pid = pid;
        stat.name = std::move(*name);
        stat.parent = listed_parent(pid);
        return stat;
    }
    // An exited process can still be opened while someone holds a handle to it, so opening alone
    // does not prove it runs.
    if (!win32::is_running(process.get())) return std::nullopt;
    ProcessStat stat;
    stat.pid = pid;
    auto name = image_name(process.get());
    if (!name) name = listed_name(pid);
    stat.name = name.value_or("");
    stat.parent = listed_parent(pid);
    FILETIME created{}, exited{}, kernel{}, user{};
    if (::GetProcessTimes(process.get(), &created, &exited, &kernel, &user))
        stat.cpu_ticks = from_filetime(kernel) + from_filetime(user);
    // stop_process checks its start_ticks against the same start_ticks_of figure. Here 0 stands
    // both for unreadable times and for a process as old as the machine.
    stat.start_ticks = win32::start_ticks_of(process.get()).value_or(0);
    PROCESS_MEMORY_COUNTERS memory{};
    if (::GetProcessMemoryInfo(process.get(), &memory, sizeof memory)) {
        const std::uint64_t page = memory_page_size();
        // Rounds up to whole pages: 10,000 bytes with 4,096-byte pages count as 3.
        stat.rss_pages = (memory.WorkingSetSize + page - 1) / page;
    }
    return stat;
}

std::optional<ProcessStatus> read_process_status(std::uint32_t pid) {
    OwnedHandle process = win32::open_process(pid);
    if (!process) {
        if (::GetLastError() == ERROR_ACCESS_DENIED) return ProcessStatus{};  // owner unknown
        return std::nullopt;
    }
    ProcessStatus status;
    PROCESS_MEMORY_COUNTERS memory{};
    if (::GetProcessMemoryInfo(process.get(), &memory, sizeof memory))
        status.rss_bytes = memory.WorkingSetSize;
    HANDLE token_handle = nullptr;
    // A refused token, or a failure after it, still returns the memory figure, with the owner left
    // unset.
    if (!::OpenProcessToken(process.get(), TOKEN_QUERY, &token_handle)) return status;
    OwnedHandle token(token_handle);
    // The first call, given no buffer, only reports the size needed. The SID that User.Sid points
    // to lies inside the buffer, so buffer must live until account_id has read it.
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return status;
    std::string buffer(size, '\0');
    if (!::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return status;
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    if (user->User.Sid && ::IsValidSid(user->User.Sid))
        status.real_uid = win32::account_id(user->User.Sid);
    return status;
}

std::optional<ProcessIo> read_process_io(std::uint32_t pid) {
    OwnedHandle process = win32::open_process(pid);
    if (!process) return std::nullopt;
    IO_COUNTERS io{};
    if (!::GetProcessIoCounters(process.get(), &io)) return std::nullopt;
    return ProcessIo{io.ReadTransferCount, io.WriteTransferCount};
}

std::uint32_t own_process_id() {
    return ::GetCurrentProcessId();
}

// Turns cpu_ticks into seconds: 25,000,000 ticks are 2.5 s.
double clock_ticks_per_second() {
    return 10'000'000.0;  // the system's times count 100 ns units
}

std::uint64_t memory_page_size() {
    static const std::uint64_t size = [] {
        SYSTEM_INFO info{};
        ::GetSystemInfo(&info);
        // read_process_stat divides by this figure, so it must not be zero; hence the fallback.
        return info.dwPageSize > 0 ? std::uint64_t{info.dwPageSize} : std::uint64_t{4096};
    }();
    return size;
}

std::optional<double> read_uptime_seconds() {
    return win32::seconds_since_machine_start();
}

}  // namespace quillbay::platform
