// The developer-files scan on Linux: names that are not UTF-8, folders the user cannot read, and
// the command reading HOME.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"
#include "core/devjunk/scan_developer_junk.hpp"
#include "tests/devjunk_fixture.hpp"
#include "tests/run_program.hpp"
#include "tests/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::project_file;
using testing::scan;
using testing::TempTree;

TEST(DeveloperJunkScan, NamesThatAreNotTextAreShownReplacedAndStillMeasured) {
    TempTree home;
    // The byte 0xFF never occurs in UTF-8, but Linux accepts it in a file name.
    const std::string odd = "proj-\xff";
    home.file(odd + "/package.json", 1);
    home.file(odd + "/node_modules/x", 40);
    auto r = scan(home);
    ASSERT_EQ(r.groups.size(), 1u);
    ASSERT_EQ(r.groups[0].items.size(), 1u);
    // The bad byte is shown as U+FFFD, three bytes in UTF-8. The size of 40 proves that the folder
    // was still opened under its real name, since the shown path does not exist.
    EXPECT_EQ(r.groups[0].items[0].path, home.root() + "/proj-\xEF\xBF\xBD/node_modules");
    EXPECT_EQ(r.groups[0].items[0].size, 40u);
}

// Root reads every folder, so the scan runs as the program of an unprivileged user then.
TEST(DeveloperJunkScan, UnreadableFoldersArePassedOver) {
    TempTree home;
    project_file(home, "locked/__pycache__");
    project_file(home, "open/__pycache__");
    home.file(".cache/pip/x", 3);
    // Everything readable by anyone but the two locked folders.
    for (const auto& e : fs::recursive_directory_iterator(home.root()))
        ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
    ::chmod(home.root().c_str(), 0755);
    ::chmod(home.path("locked").c_str(), 0);
    ::chmod(home.path(".cache/pip").c_str(), 0);

    std::vector<std::string> argv;
    if (::geteuid() == 0) argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    // Appended after the optional setpriv prefix, so for an ordinary user the program itself comes
    // first. With an empty root the scan starts at HOME, which the next line sets for the child.
    argv.insert(argv.end(), {QUILLBAY_BIN, "call", "scan_developer_junk", R"({"root":""})"});
    auto run = testing::run_program(argv, {"HOME=" + home.root()});
    ::chmod(home.path("locked").c_str(), 0755);
    ::chmod(home.path(".cache/pip").c_str(), 0755);
    // Checked only after the modes are restored: a failed ASSERT leaves the test at once, and the
    // locked folders would then hinder the removal of the tree.
    ASSERT_EQ(run.exit_code, 0) << run.err;
    auto answer = json::parse(run.out);
    std::vector<std::string> items;
    for (const auto& g : answer["groups"])
        for (const auto& i : g["items"])
            items.push_back(i["kind"].get<std::string>() + ": " + i["path"].get<std::string>());
    EXPECT_EQ(items,
              (std::vector<std::string>{"Python bytecode: " + home.path("open/__pycache__")}));
}

// Points HOME at a fixture for one test.
class ScopedHome {
  public:
    explicit ScopedHome(const std::string& home) {
        // The value is copied because the following setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("HOME")) old_ = old;
        ::setenv("HOME", home.c_str(), 1);
    }
    // A HOME that was unset is removed again instead of being left as an empty string.
    ~ScopedHome() {
        if (old_)
            ::setenv("HOME", old_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }

  private:
    std::optional<std::string> old_;
};

TEST(DeveloperJunkCommand, AnswersTheRecordInOrderAndNeedsRoot) {
    TempTree home;
    // Declared after the tree, so HOME is put back before the tree goes away.
    ScopedHome scoped(home.root());
    home.file("app/package.json", 1);
    home.file("app/node_modules/x", 12);
    AppState state;
    Dispatcher d(command_table(state));
    auto out = call_and_wait(d, "scan_developer_junk", {{"root", ""}});
    ASSERT_TRUE(out.has_value()) << out.error();
    // The time differs from run to run, so it is taken from the answer and placed in the expected
    // text.
    const auto elapsed = json::parse(*out)["elapsed_ms"].get<std::uint64_t>();
    // Compared as raw text because parsing would lose the order of the keys.
    EXPECT_EQ(*out,
              "{\"groups\":[{\"kind\":\"node_modules\",\"note\":\"Installed npm packages. "
              "Restored by npm/yarn/pnpm install.\",\"refetch\":true,\"total\":12,"
              "\"items\":[{\"path\":" +
                  json(home.path("app/node_modules")).dump() +
                  ",\"kind\":\"node_modules\",\"size\":12,\"file_count\":1,\"note\":"
                  "\"Installed npm packages. Restored by npm/yarn/pnpm install.\","
                  "\"refetch\":true}]}],\"total\":12,\"elapsed_ms\":" +
                  std::to_string(elapsed) + "}");

    // A missing root is an error, unlike the empty root above, which stands for HOME.
    auto missing = call_and_wait(d, "scan_developer_junk", json::object());
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "command scan_developer_junk missing required key root");
}

}  // namespace
}  // namespace quillbay
