// The developer-files scan on Linux: names that are not UTF-8, folders the user cannot read, and
// the command reading HOME.

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"
#include "core/devjunk/scan_developer_junk.hpp"
#include "tests/support/devjunk_fixture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::project_file;
using testing::scan;
using testing::TempTree;

TEST(DeveloperJunkScan, NamesThatAreNotTextAreShownReplacedAndStillMeasured) {
    TempTree home;
    const std::string odd = "proj-\xff";
    home.file(odd + "/package.json", 1);
    home.file(odd + "/node_modules/x", 40);
    auto r = scan(home);
    ASSERT_EQ(r.groups.size(), 1u);
    ASSERT_EQ(r.groups[0].items.size(), 1u);
    EXPECT_EQ(r.groups[0].items[0].path, home.root() + "/proj-\xEF\xBF\xBD/node_modules");
    EXPECT_EQ(r.groups[0].items[0].size, 40u);
}

// Makes every folder of the trees readable by anyone, so an unprivileged program reads them.
void open_to_anyone(std::initializer_list<const TempTree*> trees) {
    for (const TempTree* t : trees) {
        for (const auto& e : fs::recursive_directory_iterator(t->root()))
            if (!e.is_symlink() && (e.is_directory() || e.is_regular_file()))
                ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
        ::chmod(t->root().c_str(), 0755);
    }
}

// The scan as the program runs it for the home folder, as "kind: path" in answer order. Root
// reads every file and folder, so the program runs as an unprivileged user then.
std::vector<std::string> scan_unprivileged(const TempTree& home) {
    std::vector<std::string> argv;
    if (::geteuid() == 0) argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    argv.insert(argv.end(), {QUILLBAY_BIN, "call", "scan_developer_junk", R"({"root":""})"});
    auto run = testing::run_program(argv, {"HOME=" + home.root()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> items;
    if (run.exit_code != 0) return items;
    auto answer = json::parse(run.out);
    for (const auto& g : answer["groups"])
        for (const auto& i : g["items"])
            items.push_back(i["kind"].get<std::string>() + ": " + i["path"].get<std::string>());
    return items;
}

TEST(DeveloperJunkScan, UnreadableFoldersArePassedOver) {
    TempTree home;
    project_file(home, "locked/__pycache__");
    project_file(home, "open/__pycache__");
    home.file(".cache/pip/x", 3);
    // Everything readable by anyone but the two locked folders.
    open_to_anyone({&home});
    ::chmod(home.path("locked").c_str(), 0);
    ::chmod(home.path(".cache/pip").c_str(), 0);

    auto items = scan_unprivileged(home);
    ::chmod(home.path("locked").c_str(), 0755);
    ::chmod(home.path(".cache/pip").c_str(), 0755);
    EXPECT_EQ(items,
              (std::vector<std::string>{"Python bytecode: " + home.path("open/__pycache__")}));
}

TEST(DeveloperJunkScan, MarkersThatAreLinksPipesOrUnreadableStandForNothing) {
    TempTree home;
    TempTree elsewhere;
    elsewhere.file("pom.xml", 1);
    elsewhere.dir("ProjectSettings");
    project_file(elsewhere, "real/__pycache__");
    const auto fifo = [&](const std::string& rel) {
        ASSERT_EQ(::mkfifo(home.path(rel).c_str(), 0644), 0);
    };
    // Beside each of these the marker is there by name only; the folder is entered as any other,
    // which the bytecode found inside shows.
    project_file(home, "linked/target/__pycache__");
    home.symlink("linked/pom.xml", elsewhere.path("pom.xml"));
    project_file(home, "unity/Library/__pycache__");
    home.symlink("unity/ProjectSettings", elsewhere.path("ProjectSettings"));
    project_file(home, "piped/vendor/__pycache__");
    fifo("piped/composer.json");
    project_file(home, "locked-file/.stack-work/__pycache__");
    home.file("locked-file/stack.yaml", 1);
    project_file(home, "locked-folder/Temp/__pycache__");
    home.dir("locked-folder/ProjectSettings");
    // A link named go.mod still says Go: vendor stays.
    project_file(home, "go/vendor");
    home.file("go/composer.json", 1);
    home.symlink("go/go.mod", elsewhere.path("pom.xml"));
    // A candidate that is a link is neither reported nor entered.
    home.file("link-candidate/pom.xml", 1);
    home.symlink("link-candidate/target", elsewhere.path("real"));
    // The same with markers that are what they say.
    project_file(home, "maven/target");
    home.file("maven/pom.xml", 1);
    project_file(home, "godot/.godot");
    home.file("godot/project.godot", 0);

    open_to_anyone({&home, &elsewhere});
    ::chmod(home.path("locked-file/stack.yaml").c_str(), 0);
    ::chmod(home.path("locked-folder/ProjectSettings").c_str(), 0);
    auto items = scan_unprivileged(home);
    std::ranges::sort(items);
    EXPECT_EQ(items, (std::vector<std::string>{
                         "Godot import cache: " + home.path("godot/.godot"),
                         "Maven build output: " + home.path("maven/target"),
                         "Python bytecode: " + home.path("linked/target/__pycache__"),
                         "Python bytecode: " + home.path("locked-file/.stack-work/__pycache__"),
                         "Python bytecode: " + home.path("locked-folder/Temp/__pycache__"),
                         "Python bytecode: " + home.path("piped/vendor/__pycache__"),
                         "Python bytecode: " + home.path("unity/Library/__pycache__"),
                     }));
    ::chmod(home.path("locked-folder/ProjectSettings").c_str(), 0755);
}

// Points HOME at a fixture for one test.
class ScopedHome {
  public:
    explicit ScopedHome(const std::string& home) {
        if (const char* old = std::getenv("HOME")) old_ = old;
        ::setenv("HOME", home.c_str(), 1);
    }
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
    ScopedHome scoped(home.root());
    home.file("app/package.json", 1);
    home.file("app/node_modules/x", 12);
    AppState state;
    Dispatcher d(command_table(state));
    auto out = call_and_wait(d, "scan_developer_junk", {{"root", ""}});
    ASSERT_TRUE(out.has_value()) << out.error();
    const auto elapsed = json::parse(*out)["elapsed_ms"].get<std::uint64_t>();
    EXPECT_EQ(*out,
              "{\"groups\":[{\"kind\":\"node_modules\",\"note\":\"Installed npm packages. "
              "Restored by npm/yarn/pnpm install.\",\"refetch\":true,\"total\":12,"
              "\"items\":[{\"path\":" +
                  json(home.path("app/node_modules")).dump() +
                  ",\"kind\":\"node_modules\",\"size\":12,\"file_count\":1,\"note\":"
                  "\"Installed npm packages. Restored by npm/yarn/pnpm install.\","
                  "\"refetch\":true,\"frees\":12}]}],\"total\":12,\"elapsed_ms\":" +
                  std::to_string(elapsed) + "}");

    auto missing = call_and_wait(d, "scan_developer_junk", json::object());
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "command scan_developer_junk missing required key root");
}

}  // namespace
}  // namespace quillbay
