// Windows file manager: File Explorer started with "/select," and the item, so it opens the
// item's folder with the item selected. The program is started directly (never through a shell),
// from the Windows folder rather than wherever a search would find an "explorer.exe" first.

#include "core/platform/file_manager.hpp"

#include <windows.h>

#include <vector>

#include "core/paths/windows_path.hpp"
#include "core/platform/win32/wide_text.hpp"
#include "core/shell/explorer_command.hpp"

namespace quillbay::platform {
namespace {

// The item as an absolute path in backslashes, which is all Explorer's "/select," takes; the
// "\\?\" long-path form is given back in its plain form, which Explorer reads.
std::wstring explorer_path(const std::string& path) {
    const std::wstring wide = win32::to_wide(windows_plain_path(path));
    return win32::full_path_name(wide).value_or(wide);
}

std::wstring explorer_program() {
    std::wstring folder(MAX_PATH, L'\0');
    UINT n = GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (n >= folder.size()) {
        folder.resize(n);
        n = GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    }
    folder.resize(n < folder.size() ? n : 0);
    return folder + L"\\explorer.exe";
}

}  // namespace

std::expected<void, std::string> show_in_file_manager(const std::string& path) {
    // The text is checked before it is made absolute, which would hide a NUL inside it.
    if (auto checked = explorer_select_command(path); !checked)
        return std::unexpected(checked.error());
    std::wstring item = path.empty() ? std::wstring() : explorer_path(path);
    auto command = explorer_select_command(win32::to_utf8(item));
    if (!command) return std::unexpected(command.error());
    std::wstring line = win32::to_wide(*command);
    std::vector<wchar_t> writable(line.begin(), line.end());
    writable.push_back(L'\0');  // CreateProcessW may write into the command line it is given
    const std::wstring program = explorer_program();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return std::unexpected(win32::error_text(GetLastError()));
    // Explorer runs on its own; it is neither waited for nor watched.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {};
}

}  // namespace quillbay::platform
