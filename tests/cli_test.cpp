#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/run_program.hpp"
#include "tests/temp_tree.hpp"

namespace quillbay {
namespace {

using testing::run_program;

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
        {{"call", "scan_directory", R"({"path":")" + t.path("root") + R"("})"},
         0,
         "{\"tree\":",
         ""},
        {{"call", "scan_directory", R"({"path":")" + t.path("gone") + R"("})"},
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
        {{"call", "Scan_Directory", "{}"}, 2, "", "Scan_Directory"},
        {{"call"}, 2, "", "usage"},
        {{"--version"}, 0, "quillbay 0.4.1", ""},
        {{"--help"}, 0, "usage: quillbay", ""},
        {{"--bogus"}, 2, "", "usage"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{QUILLBAY_BIN};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto run = run_program(argv);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args[0] << " " << run.err;
        EXPECT_EQ(run.out.rfind(c.out_starts, 0), 0u) << run.out;
        EXPECT_NE(run.err.find(c.err_contains), std::string::npos) << run.err;
    }
}

// Root reads every folder, so the unreadable case runs the program as an unprivileged user.
TEST(CommandLine, UnreadableFolderBelowTheRootCountsNothing) {
    testing::TempTree t;
    ::chmod(t.root().c_str(), 0755);
    t.file("root/open/a.bin", 100'000);
    t.file("root/locked/secret.bin", 200'000);
    ::chmod(t.path("root/locked").c_str(), 0);
    for (auto dir : {"root", "root/open"}) ::chmod(t.path(dir).c_str(), 0755);
    ::chmod(t.path("root/open/a.bin").c_str(), 0644);

    std::vector<std::string> argv;
    if (::geteuid() == 0) argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    argv.insert(argv.end(), {QUILLBAY_BIN, "call", "scan_directory",
                             R"({"path":")" + t.path("root") + R"("})"});
    auto run = run_program(argv);
    ::chmod(t.path("root/locked").c_str(), 0755);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["tree"]["size"], 100'000);
    EXPECT_EQ(j["tree"]["file_count"], 1);
    ASSERT_EQ(j["tree"]["children"].size(), 1u) << "the unreadable folder was kept";
    EXPECT_EQ(j["tree"]["children"][0]["name"], "open");

    // The root itself unreadable: a root with zero totals and no children, not an error.
    ::chmod(t.path("root/locked").c_str(), 0);
    argv.back() = R"({"path":")" + t.path("root/locked") + R"("})";
    auto locked = run_program(argv);
    ::chmod(t.path("root/locked").c_str(), 0755);
    ASSERT_EQ(locked.exit_code, 0) << locked.err;
    auto k = nlohmann::json::parse(locked.out);
    EXPECT_EQ(k["tree"]["size"], 0);
    EXPECT_EQ(k["tree"]["category"], 7);
    EXPECT_FALSE(k["tree"].contains("children"));
}

TEST(CommandLine, NamesThatAreNotUtf8AreShownWithReplacementCharacters) {
    testing::TempTree t;
    t.file("root/bad\xFFname.bin", 70'000);
    auto run = run_program(
        {QUILLBAY_BIN, "call", "scan_directory", R"({"path":")" + t.path("root") + R"("})"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["tree"]["children"][0]["name"], "bad\xEF\xBF\xBDname.bin");
}

}  // namespace
}  // namespace quillbay
