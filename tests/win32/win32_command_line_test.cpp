// The command lines the program starts other programs with, read back by the system's own parser.

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/portable/windows_command_line.hpp"

namespace quillbay {
namespace {

// Builds one command line from awkward arguments with windows_command_line and checks that
// CommandLineToArgvW splits it back into the same list. The helper converts both the line and each
// expected argument from UTF-8, asking for the length first and filling the string second. Passing
// explicit sizes keeps a terminator out of the result.
std::wstring wide(const std::string& s) {
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
}

TEST(Win32CommandLine, CommandLineToArgvWReadsBackEveryArgument) {
    const std::vector<std::string> argv = {
        "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe",
        "--app=http://127.0.0.1:5/#token=ab&path=C%3A%5Cx",
        "--user-data-dir=C:\\Users\\Zoë Ann\\AppData\\Local\\Quillbay\\Browser window",
        "",
        "trailing\\",
        "spaced trailing\\\\",
        "say \"hi\" \\\"there\\\"",
        "tab\tand\nnewline",
        "%PATH% & | < > ^",
    };
    auto line = windows_command_line(argv);
    ASSERT_TRUE(line);
    int count = 0;
    LPWSTR* parsed = CommandLineToArgvW(wide(*line).c_str(), &count);
    ASSERT_NE(parsed, nullptr);
    // The counts must agree before the loop, which indexes both lists up to count. An empty
    // argument lost in quoting would give 8 here instead of 9.
    ASSERT_EQ(count, static_cast<int>(argv.size())) << *line;
    for (int i = 0; i < count; ++i) EXPECT_EQ(parsed[i], wide(argv[i])) << i << ": " << *line;
    LocalFree(parsed);
}

}  // namespace
}  // namespace quillbay
