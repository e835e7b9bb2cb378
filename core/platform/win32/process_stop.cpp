// Stopping a process with the system's own taskkill, forced, while a handle of ours keeps the
// checked process's id from going to any other process.

#include "core/platform/process_stop.hpp"

#include <windows.h>

#include <string>

#include "core/platform/portable/windows_command_line.hpp"
#include "core/platform/win32/process_access.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

// Runs taskkill /PID pid /F without a console window; true when it exits with status 0.
bool run_taskkill(std::uint32_t pid) {
    wchar_t system[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    const std::wstring program = std::wstring(system, length) + L"\\taskkill.exe";
    const auto line =
        windows_command_line({win32::to_utf8(program), "/PID", std::to_string(pid), "/F"});
    if (!line) return false;
    std::wstring command = win32::to_wide(*line);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // No handles inherited: nothing the tool writes reaches our own output.
    if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                          CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started))
        return false;
    win32::OwnedHandle tool(started.hProcess);
    win32::OwnedHandle thread(started.hThread);
    // The tool ends at once or never; a minute is long past any real stop.
    if (::WaitForSingleObject(tool.get(), 60'000) != WAIT_OBJECT_0) return false;
    DWORD status = 1;
    return ::GetExitCodeProcess(tool.get(), &status) && status == 0;
}

}  // namespace

StopOutcome stop_process(std::uint32_t pid, std::uint64_t start_ticks, bool /*force*/) {
    // The system offers no gentler stop to ask for: either way the stop is forced.
    if (pid == 0) return StopOutcome::not_running;
    win32::OwnedHandle process = win32::open_process(pid);
    if (!process)
        return ::GetLastError() == ERROR_INVALID_PARAMETER ? StopOutcome::not_running
                                                           : StopOutcome::failed;
    // Held open, the handle keeps the id this process's until the tool is done.
    if (!win32::is_running(process.get()) || win32::start_ticks_of(process.get()) != start_ticks)
        return StopOutcome::not_running;
    if (run_taskkill(pid)) return StopOutcome::stopped;
    return win32::is_running(process.get()) ? StopOutcome::failed : StopOutcome::not_running;
}

}  // namespace quillbay::platform
