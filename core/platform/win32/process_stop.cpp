// Stopping a process with the system's own taskkill, while a handle of ours keeps the checked
// process's id from going to any other process. Quit asks (taskkill sends the close message to
// the process's windows); Force ends it.

#include "core/platform/process_stop.hpp"

#include <windows.h>

#include <optional>
#include <string>

#include "core/platform/portable/taskkill_command.hpp"
#include "core/platform/portable/windows_command_line.hpp"
#include "core/platform/win32/process_access.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

// Runs taskkill without a console window: nothing when it could not be started, else whether it
// exited with status 0.
std::optional<bool> run_taskkill(std::uint32_t pid, bool force) {
    wchar_t system[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    const std::wstring program = std::wstring(system, length) + L"\\taskkill.exe";
    const auto line = taskkill_command_line(win32::to_utf8(program), pid, force);
    if (!line) return std::nullopt;
    std::wstring command = win32::to_wide(*line);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // No handles inherited: nothing the tool writes reaches our own output.
    if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                          CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started))
        return std::nullopt;
    win32::OwnedHandle tool(started.hProcess);
    win32::OwnedHandle thread(started.hThread);
    // The tool ends at once or never; a minute is long past any real stop.
    if (::WaitForSingleObject(tool.get(), 60'000) != WAIT_OBJECT_0) return std::nullopt;
    DWORD status = 1;
    return ::GetExitCodeProcess(tool.get(), &status) && status == 0;
}

}  // namespace

StopOutcome stop_process(std::uint32_t pid, std::uint64_t start_ticks, bool force) {
    if (pid == 0) return StopOutcome::not_running;
    win32::OwnedHandle process = win32::open_process(pid);
    if (!process)
        return ::GetLastError() == ERROR_INVALID_PARAMETER ? StopOutcome::not_running
                                                           : StopOutcome::failed;
    // Held open, the handle keeps the id this process's until the tool is done.
    if (!win32::is_running(process.get()) || win32::start_ticks_of(process.get()) != start_ticks)
        return StopOutcome::not_running;
    const auto done = run_taskkill(pid, force);
    if (done && *done) return StopOutcome::stopped;
    if (!win32::is_running(process.get())) return StopOutcome::not_running;
    // Asking fails where the process has no window to take the close message (a service or a
    // console tool has none). It was asked all the same and carries on, as a process on Linux
    // may carry on after the request to end; the page offers Force from here on.
    if (done && !force) return StopOutcome::stopped;
    return StopOutcome::failed;
}

}  // namespace quillbay::platform
