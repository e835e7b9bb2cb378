// A stand-in for Edge in the Windows program's tests: writes the arguments it was started with,
// one a line in UTF-8, to the file named by QUILLBAY_FAKE_BROWSER_LOG, then stays open like a
// browser window until a file of that name with ".close" added appears.

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.pop_back();
    return out;
}

}  // namespace

int wmain() {
    wchar_t log[MAX_PATH];
    if (GetEnvironmentVariableW(L"QUILLBAY_FAKE_BROWSER_LOG", log, MAX_PATH) == 0) return 3;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string text;
    for (int i = 0; i < count; ++i) text += utf8(argv[i]) + "\n";
    // Written whole under another name first, so the test never reads half of it.
    std::wstring partial = std::wstring(log) + L".partial";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 4;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileW(partial.c_str(), log);
    std::wstring close = std::wstring(log) + L".close";
    for (int waited = 0; waited < 120000; waited += 50) {
        if (GetFileAttributesW(close.c_str()) != INVALID_FILE_ATTRIBUTES) return 0;
        Sleep(50);
    }
    return 5;
}
