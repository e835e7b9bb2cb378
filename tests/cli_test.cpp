// The program's command line: exit codes, and names the system cannot give as text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/run_program.hpp"
#include "tests/temp_tree.hpp"

namespace quillbay {
namespace {

using testing::run_program;

// Every case starts the program afresh. Exit code 0 means an answer, 1 means a known command
// failed or was given missing or mistyped arguments, and 2 means the command line itself was
// refused. So a misspelt command name ends in 2, while a missing path key ends in 1.
TEST(CommandLine, ExitCodesTellAnswerErrorAndUsageApart) {
    testing::TempTree t;
    t.file("root/a.txt", 10);
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string out_starts;
        std::string err_contains;
    };
    const Case cases[] = {
        {{"call", "scan_directory", nlohmann::json{{"path", t.path("root")}}.dump()},
         0,
         "{\"tree\":",
         ""},
        {{"call", "scan_directory", nlohmann::json{{"path", t.path("gone")}}.dump()},
         1,
         "",
         "Path does not exist: " + t.path("gone")},
        {{"call", "scan_directory"}, 1, "", "command scan_directory missing required key path"},
        {{"call", "scan_directory", R"({"path": 7})"},
         1,
         "",
         "invalid args `path` for command `scan_directory`: invalid type: integer `7`, expected a "
         "string"},
        {{"call", "scan_directory", "{not json"}, 2, "", "usage: quillbay call NAME [JSON-ARGS]"},
        {{"call", "scan_directory", "[1]"}, 2, "", "usage"},
        // Numbers past what the reader holds are the reader's refusal, not a crash.
        {{"call", "platform", R"({"x":1e400})"}, 2, "", "number overflow"},
        {{"call", "platform", R"({"x":-1e309})"}, 2, "", "number overflow"},
        {{"call", "platform", "[1e999]"}, 2, "", "number overflow"},
        {{"call", "Scan_Directory", "{}"}, 2, "", "Scan_Directory"},
        {{"call"}, 2, "", "usage"},
        {{"--version"}, 0, "quillbay 0.4.1", ""},
        {{"--help"}, 0, "usage: quillbay", ""},
        {{"--bogus"}, 2, "", "usage"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{QUILLBAY_BIN};
        // The program's own path has to come first. The failure text below reads args[0], so a
        // case needs at least one argument.
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto run = run_program(argv);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args[0] << " " << run.err;
        // A backward search from position 0 can match only at the very start, so this is a prefix
        // test; an empty expectation passes with any output.
        EXPECT_EQ(run.out.rfind(c.out_starts, 0), 0u) << run.out;
        EXPECT_NE(run.err.find(c.err_contains), std::string::npos) << run.err;
    }
}

#ifdef _WIN32
// A name that is not valid UTF-16 (a lone surrogate) is shown with a replacement character.
TEST(CommandLine, NamesThatAreNotUtf16AreShownWithReplacementCharacters) {
    testing::TempTree t;
    t.dir("root");
    // The hex escape stops at the n, which is no hex digit; a letter from a to f there would be
    // read as part of the number.
    const std::wstring name = testing::wide(t.path("root")) + L"\\bad\xD800name.bin";
    HANDLE h = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) GTEST_SKIP() << "the file system takes no lone surrogates";
    const std::string data(70'000, 'x');
    // WriteFile needs somewhere to put the count when it is given no OVERLAPPED. A short write
    // would show as a wrong size below.
    DWORD written = 0;
    ::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    ::CloseHandle(h);
    auto run = run_program(
        {QUILLBAY_BIN, "call", "scan_directory", nlohmann::json{{"path", t.path("root")}}.dump()});
    // Stops here on failure, since parse throws on output that is not JSON.
    ASSERT_EQ(run.exit_code, 0) << run.err;
    auto j = nlohmann::json::parse(run.out);
    // The lone surrogate becomes U+FFFD, which is three bytes in UTF-8.
    EXPECT_EQ(j["tree"]["children"][0]["name"], "bad\xEF\xBF\xBDname.bin");
    EXPECT_EQ(j["tree"]["size"], 70'000);
}
#endif

}  // namespace
}  // namespace quillbay
