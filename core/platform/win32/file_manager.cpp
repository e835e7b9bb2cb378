// Windows file manager: File Explorer started with "/select," and the item, so it opens the
// item's folder with the item selected. The program is started directly (never through a shell),
// from the Windows folder rather than wherever a search would find an "explorer.exe" first.
// Nothing of it stays with us: it is started as the shell's child where the shell can be asked
// (with the shell's rights, not ours, and outside our process tree), detached from our console
// and standard handles, in the Windows folder rather than ours, and its handles are closed at
// once. Explorer hands the request to the running shell and exits; a copy that stays (as Wine's
// does, to show its window) is the shell's, not ours.

#include "core/platform/file_manager.hpp"

#include <windows.h>

#include <vector>

#include "core/paths/windows_path.hpp"
#include "core/platform/portable/explorer_command.hpp"
#include "core/platform/win32/process_access.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

// The item as an absolute path in backslashes, which is all Explorer's "/select," takes; the
// "\\?\" long-path form is given back in its plain form, which Explorer reads.
std::wstring explorer_path(const std::string& path) {
    const std::wstring wide = win32::to_wide(windows_plain_path(path));
    return win32::full_path_name(wide).value_or(wide);
}

std::wstring windows_folder() {
    std::wstring folder(MAX_PATH, L'\0');
    UINT n = GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (n >= folder.size()) {
        folder.resize(n);
        n = GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    }
    folder.resize(n < folder.size() ? n : 0);
    return folder;
}

// The process behind the shell's window, opened so that it can be named as the parent of what
// is started; without a shell window (Wine runs none), the one behind the desktop window, which
// is Wine's own Explorer there and a system process Windows lets no one open. Empty where there
// is none to ask.
win32::OwnedHandle shell_process() {
    HWND shell = GetShellWindow();
    if (!shell) shell = GetDesktopWindow();
    if (!shell) return {};
    DWORD pid = 0;
    GetWindowThreadProcessId(shell, &pid);
    if (pid == 0 || pid == GetCurrentProcessId()) return {};
    return win32::OwnedHandle(OpenProcess(PROCESS_CREATE_PROCESS, FALSE, pid));
}

// Starts the program with the command line, as the child of `parent` when there is one; the
// error code when it could not be started.
DWORD start_detached(const std::wstring& program, std::vector<wchar_t> line,
                     const std::wstring& folder, HANDLE parent) {
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    std::vector<char> attributes;
    DWORD flags = DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP;
    if (parent) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        attributes.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return GetLastError();
        if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PARENT_PROCESS, &parent,
                                       sizeof parent, nullptr, nullptr)) {
            const DWORD error = GetLastError();
            DeleteProcThreadAttributeList(list);
            return error;
        }
        startup.lpAttributeList = list;
        flags |= EXTENDED_STARTUPINFO_PRESENT;
    }
    PROCESS_INFORMATION process{};
    // No handle of ours is inherited.
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                                        flags, nullptr, folder.empty() ? nullptr : folder.c_str(),
                                        reinterpret_cast<STARTUPINFOW*>(&startup), &process);
    const DWORD error = started ? ERROR_SUCCESS : GetLastError();
    if (startup.lpAttributeList) DeleteProcThreadAttributeList(startup.lpAttributeList);
    if (!started) return error;
    // Explorer runs on its own; it is neither waited for nor watched.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ERROR_SUCCESS;
}

}  // namespace

std::expected<void, std::string> show_in_file_manager(const std::string& path) {
    // The text is checked before it is made absolute, which would hide a NUL inside it.
    if (auto checked = explorer_select_command(path); !checked)
        return std::unexpected(checked.error());
    std::wstring item = path.empty() ? std::wstring() : explorer_path(path);
    auto command = explorer_select_command(win32::to_utf8(item));
    if (!command) return std::unexpected(command.error());
    const std::wstring line = win32::to_wide(*command);
    std::vector<wchar_t> writable(line.begin(), line.end());
    writable.push_back(L'\0');  // CreateProcessW may write into the command line it is given
    const std::wstring folder = windows_folder();
    const std::wstring program = folder + L"\\explorer.exe";
    DWORD error = ERROR_INVALID_HANDLE;
    // The shell may refuse to be named as the parent (another account's, a higher integrity
    // level): then Explorer is our own child, still detached.
    if (auto shell = shell_process())
        error = start_detached(program, writable, folder, shell.get());
    if (error != ERROR_SUCCESS) error = start_detached(program, writable, folder, nullptr);
    if (error != ERROR_SUCCESS) return std::unexpected(win32::error_text(error));
    return {};
}

}  // namespace quillbay::platform
