// The command line that shows an item in File Explorer is built from text the page sends, so it
// is checked on every system.

#include <gtest/gtest.h>

#include "core/platform/portable/explorer_command.hpp"

namespace quillbay {
namespace {

TEST(ExplorerSelectCommand, QuotesThePathAsOneArgument) {
    struct Case {
        const char* path;
        const char* command;
    };
    const Case cases[] = {
        {"C:\\Users\\Ann\\report.pdf", R"(explorer /select,"C:\Users\Ann\report.pdf")"},
        {"C:\\Program Files\\My App\\app.exe",
         R"(explorer /select,"C:\Program Files\My App\app.exe")"},
        {"C:\\a,b\\c d", R"(explorer /select,"C:\a,b\c d")"},
        {"C:/Users/Ann/x y.txt", R"(explorer /select,"C:\Users\Ann\x y.txt")"},
        {"C:\\Users/Ann\\mixed", R"(explorer /select,"C:\Users\Ann\mixed")"},
        // A backslash before the closing quote would escape it.
        {"C:\\Users\\Ann\\", R"(explorer /select,"C:\Users\Ann")"},
        {"C:\\Users\\Ann\\\\\\", R"(explorer /select,"C:\Users\Ann")"},
        {"C:\\", R"(explorer /select,"C:\\")"},
        {"D:/", R"(explorer /select,"D:\\")"},
        // A UNC path's leading pair alone: both backslashes are kept, so both are doubled.
        {"//", R"(explorer /select,"\\\\")"},
        {"\\\\server\\share\\folder\\", R"(explorer /select,"\\server\share\folder")"},
        {"\\\\server\\share\\", R"(explorer /select,"\\server\share")"},
        {"C:\\Users\\Zoë\\日本語.txt", "explorer /select,\"C:\\Users\\Zoë\\日本語.txt\""},
        {"C:\\50% off & more ^ stuff", R"(explorer /select,"C:\50% off & more ^ stuff")"},
        {"", R"(explorer /select,"")"},
    };
    for (const auto& c : cases) EXPECT_EQ(explorer_select_command(c.path), c.command) << c.path;
}

TEST(ExplorerSelectCommand, RefusesTextThatWouldEndTheArgument) {
    struct Case {
        std::string path;
        const char* error;
    };
    const Case cases[] = {
        {R"(C:\x" /root,\\evil\share)",
         R"(Cannot show C:\x" /root,\\evil\share: a Windows path cannot hold a double quote)"},
        {R"(C:\x\")", R"(Cannot show C:\x\": a Windows path cannot hold a double quote)"},
        {std::string("C:\\x\0\\y", 7), "Cannot show a path that holds a NUL character"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(explorer_select_command(c.path), std::unexpected(std::string(c.error))) << c.path;
}

}  // namespace
}  // namespace quillbay
