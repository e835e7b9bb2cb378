// The program's command line on Linux: unreadable folders, names that are not UTF-8, the file
// manager reached through the desktop's default application, and a program short of descriptors
// or thread stacks.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/platform/search_scope.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

using testing::run_program;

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

// What the page was shown for a name that is not UTF-8 reaches that entry again: a scan of it, a
// scan of a folder below it (the zoom), a search below it and showing it in the file manager.
TEST(CommandLine, NamesShownWithReplacementCharactersAreReachedAgain) {
    testing::TempTree t;
    t.file(
        "root/bad\xFF"
        "dir/inner/deep.bin",
        70'000);
    t.file(
        "root/bad\xFF"
        "dir/top.bin",
        80'000);
    const std::string shown = t.path(
        "root/bad\xEF\xBF\xBD"
        "dir");
    auto call = [](const std::string& name, const nlohmann::json& args,
                   const std::vector<std::string>& env = {}) {
        return run_program({QUILLBAY_BIN, "call", name, args.dump()}, env);
    };

    auto scan = call("scan_directory", {{"path", shown}});
    ASSERT_EQ(scan.exit_code, 0) << scan.err;
    EXPECT_EQ(nlohmann::json::parse(scan.out)["tree"]["size"], 150'000);

    auto zoom = call("scan_directory", {{"path", shown + "/inner"}});
    ASSERT_EQ(zoom.exit_code, 0) << zoom.err;
    EXPECT_EQ(nlohmann::json::parse(zoom.out)["tree"]["size"], 70'000);

    auto search = call("search_files", {{"query", "deep"}, {"scope", shown}});
    ASSERT_EQ(search.exit_code, 0) << search.err;
    auto hits = nlohmann::json::parse(search.out)["hits"];
    ASSERT_EQ(hits.size(), 1u) << search.out;
    EXPECT_EQ(hits[0]["path"], shown + "/inner/deep.bin");

    // No file manager on the bus, so the folder opens with the default application for folders:
    // a stand-in that writes down the address it was given.
    const std::string record = t.path("opened.txt");
    const std::string script = t.path("opener.sh");
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nprintf '%s' \"$1\" > " << record << ".part && mv " << record << ".part "
            << record << "\n";
    }
    ::chmod(script.c_str(), 0755);
    {
        std::ofstream(t.dir("data/applications") + "/opener.desktop")
            << "[Desktop Entry]\nType=Application\nName=Opener\nExec=" << script
            << " %u\nMimeType=inode/directory;\n";
        std::ofstream(t.dir("config") + "/mimeapps.list")
            << "[Default Applications]\ninode/directory=opener.desktop\n";
    }
    const std::vector<std::string> env = {
        "XDG_DATA_HOME=" + t.path("data"), "XDG_CONFIG_HOME=" + t.path("config"),
        "XDG_DATA_DIRS=" + t.path("none"), "HOME=" + t.path("home"),
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + t.path("no-bus")};
    auto reveal = call("reveal_in_finder", {{"path", shown + "/top.bin"}}, env);
    ASSERT_EQ(reveal.exit_code, 0) << reveal.err;
    EXPECT_EQ(reveal.out, "null\n");
    for (int i = 0; i < 100 && ::access(record.c_str(), F_OK) != 0; ++i) ::usleep(50'000);
    EXPECT_EQ(testing::slurp(record), t.path("root/bad\xFF"
                                             "dir"));

    // "cur/.." is where the system takes it, through the link, not the text tidied up.
    t.file("other/side/keep.txt", 1);
    t.file("other/report.pdf", 1);
    t.symlink("root/cur", t.path("other/side"));
    ::unlink(record.c_str());
    reveal = call("reveal_in_finder", {{"path", t.path("root/cur/../report.pdf")}}, env);
    ASSERT_EQ(reveal.exit_code, 0) << reveal.err;
    for (int i = 0; i < 100 && ::access(record.c_str(), F_OK) != 0; ++i) ::usleep(50'000);
    EXPECT_EQ(testing::slurp(record), t.path("other"));
}

// Runs the program with a small descriptor table of which only `free` entries are left for it,
// and with `stack` as the stack limit that new threads take their size from.
testing::ProgramRun run_limited(const std::vector<std::string>& args, int free,
                                rlim_t stack = RLIM_INFINITY) {
    char out_path[] = "/tmp/quillbay-out-XXXXXX";
    char err_path[] = "/tmp/quillbay-err-XXXXXX";
    int out_fd = ::mkstemp(out_path);
    int err_fd = ::mkstemp(err_path);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out_fd, 1);
        ::dup2(err_fd, 2);
        constexpr int kTable = 64;
        for (int fd = 3; fd < kTable; ++fd) ::close(fd);
        for (int fd = 3; fd < kTable - free; ++fd) ::dup2(0, fd);
        rlimit files{kTable, kTable};
        ::setrlimit(RLIMIT_NOFILE, &files);
        if (stack != RLIM_INFINITY) {
            rlimit st{stack, stack};
            ::setrlimit(RLIMIT_STACK, &st);
        }
        std::vector<char*> argv{const_cast<char*>(QUILLBAY_BIN)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out_fd);
    ::close(err_fd);
    testing::ProgramRun run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = testing::slurp(out_path);
    run.err = testing::slurp(err_path);
    ::unlink(out_path);
    ::unlink(err_path);
    return run;
}

// A folder that cannot be opened for want of descriptors is not an unreadable one: the command
// fails with its failed-task text rather than answer a total that leaves the folder out.
TEST(CommandLine, RunningOutOfDescriptorsFailsTheCommand) {
    testing::TempTree t;
    std::string chain = "root";
    for (int i = 0; i < 9; ++i) chain += "/d" + std::to_string(i);
    t.file(chain + "/deep.bin", 70'000);
    t.file("root/top.bin", 70'000);
    // Below the kept levels, folders of two folders each, nine deep: a walk holds a folder open
    // until both of its folders are open, so whatever the order it needs ten at once there.
    std::vector<std::string> level{"root/d0/d1/d2/d3/d4/d5/wide"};
    for (int depth = 0; depth < 9; ++depth) {
        std::vector<std::string> next;
        for (const auto& folder : level)
            for (const char* half : {"/a", "/b"}) next.push_back(folder + half);
        level = std::move(next);
    }
    for (const auto& folder : level) t.dir(folder);
    const nlohmann::json scan = {{"path", t.path("root")}};
    const nlohmann::json search = {{"query", "deep"}, {"scope", t.path("root")}};
    struct Case {
        const char* what;
        std::string command;
        nlohmann::json args;
        int free;
        std::string text;
    };
    const Case cases[] = {
        {"the scan", "scan_directory", scan, 1, "Scan task failed: Too many open files\n"},
        // Enough for the tree's kept levels, not for the wide folders below them.
        {"the measurement", "scan_directory", scan, 7, "Scan task failed: Too many open files\n"},
        {"the search", "search_files", search, 1, "Search failed: Too many open files\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto run = run_limited({"call", c.command, c.args.dump()}, c.free);
        EXPECT_EQ(run.exit_code, 1) << run.out;
        EXPECT_EQ(run.err, c.text);
        auto plenty = run_limited({"call", c.command, c.args.dump()}, 40);
        EXPECT_EQ(plenty.exit_code, 0) << plenty.err;
    }
}

// Every new thread asks for a stack as large as the stack limit; one far beyond the memory there
// is cannot be had, so no worker thread can start.
TEST(CommandLine, AThreadThatCannotStartIsTheCommandsFailure) {
    testing::TempTree t;
    t.file("root/a.bin", 10);
    auto run =
        run_limited({"call", "scan_directory", nlohmann::json{{"path", t.path("root")}}.dump()}, 40,
                    rlim_t{1} << 50);
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_TRUE(run.err.starts_with("Scan task failed: ")) << run.err;
}

// The page's whole-computer scan and search send an empty path and scope; here that is the root
// of the one tree, and the help says so.
TEST(CommandLine, AnEmptySearchScopeSearchesFromTheRoot) {
    EXPECT_EQ(platform::whole_computer_root(), "/");
    auto help = run_program({QUILLBAY_BIN, "--help"});
    EXPECT_NE(help.out.find("searches the whole computer from /,"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace quillbay
