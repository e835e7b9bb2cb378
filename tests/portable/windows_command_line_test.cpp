// Arguments quoted for a Windows command line, read back by the started program exactly as given.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/portable/windows_command_line.hpp"

namespace quillbay {
namespace {

TEST(WindowsCommandLine, QuotesOnlyWhatMustBeQuotedAndEscapesQuotesWithTheirBackslashes) {
    struct Case {
        std::string arg, quoted;
    };
    const Case cases[] = {
        {"--no-first-run", "--no-first-run"},
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"tab\there", "\"tab\there\""},
        // Backslashes are literal unless a quote follows them.
        {"C:\\dir\\file", "C:\\dir\\file"},
        {"C:\\My Files\\", "\"C:\\My Files\\\\\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"end\\\\", "end\\\\"},
        {"two \\\\", "\"two \\\\\\\\\""},
        {"--user-data-dir=C:\\Users\\Zoë Ann\\AppData\\Local\\Quillbay\\Browser window",
         "\"--user-data-dir=C:\\Users\\Zoë Ann\\AppData\\Local\\Quillbay\\Browser window\""},
        // A web address has nothing to quote, and & or % mean nothing without a shell.
        {"--app=http://127.0.0.1:5/#token=ab&path=C%3A%5Cx",
         "--app=http://127.0.0.1:5/#token=ab&path=C%3A%5Cx"},
    };
    for (const auto& c : cases) EXPECT_EQ(quote_windows_argument(c.arg), c.quoted) << c.arg;
}

TEST(WindowsCommandLine, NamesTheProgramInQuotesAndRefusesWhatCannotTravel) {
    EXPECT_EQ(windows_command_line({"C:\\Program Files\\B\\b.exe", "--x", "a b"}),
              "\"C:\\Program Files\\B\\b.exe\" --x \"a b\"");
    EXPECT_EQ(windows_command_line({"C:\\B\\b.exe"}), "\"C:\\B\\b.exe\"");
    const std::vector<std::vector<std::string>> refused = {
        {},
        {""},
        {"C:\\a\"b.exe"},
        {"C:\\b.exe", std::string("a\0b", 3)},
    };
    for (const auto& argv : refused)
        EXPECT_FALSE(windows_command_line(argv)) << (argv.empty() ? "(none)" : argv[0]);
}

}  // namespace
}  // namespace quillbay
