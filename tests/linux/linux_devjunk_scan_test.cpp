// The developer-files scan on Linux: names that are not UTF-8, folders the user cannot read, and
// the command reading HOME.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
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

// Sets a file's or folder's modification time, never through a link.
void set_modified(const std::string& path, std::int64_t seconds) {
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

std::int64_t now_seconds() {
    return static_cast<std::int64_t>(::time(nullptr));
}

constexpr std::int64_t kDay = 86'400;

TEST(DeveloperJunkScan, PyvenvCfgThatIsALinkAPipeOrUnreadableMakesNoEnvironment) {
    TempTree home;
    TempTree elsewhere;
    elsewhere.file("pyvenv.cfg", 50);
    elsewhere.file("env/pyvenv.cfg", 50);
    // Each of these is an ordinary folder, entered, which the bytecode inside shows.
    home.dir("linked/venv");
    home.symlink("linked/venv/pyvenv.cfg", elsewhere.path("pyvenv.cfg"));
    project_file(home, "linked/venv/__pycache__");
    home.dir("piped/venv");
    ASSERT_EQ(::mkfifo(home.path("piped/venv/pyvenv.cfg").c_str(), 0644), 0);
    project_file(home, "piped/venv/__pycache__");
    home.file("locked/venv/pyvenv.cfg", 50);
    project_file(home, "locked/venv/__pycache__");
    // A link to an environment is neither reported nor entered.
    home.dir("link-to");
    home.symlink("link-to/venv", elsewhere.path("env"));
    // The same folder with a real one.
    home.file("real/venv/pyvenv.cfg", 50);

    open_to_anyone({&home, &elsewhere});
    ::chmod(home.path("locked/venv/pyvenv.cfg").c_str(), 0);
    auto items = scan_unprivileged(home);
    std::ranges::sort(items);
    EXPECT_EQ(items, (std::vector<std::string>{
                         "Python bytecode: " + home.path("linked/venv/__pycache__"),
                         "Python bytecode: " + home.path("locked/venv/__pycache__"),
                         "Python bytecode: " + home.path("piped/venv/__pycache__"),
                         "Python virtualenv: " + home.path("real/venv"),
                     }));
}

// An item's age is the newest change of any file inside it; a time that cannot be trusted never
// makes an item look old.
TEST(DeveloperJunkScan, EachItemCarriesTheNewestChangeOfTheFilesInside) {
    TempTree home;
    const std::int64_t now = now_seconds();
    const std::int64_t year_ago = now - 365 * kDay;
    const auto project = [&](const std::string& dir, std::int64_t older, std::int64_t newer) {
        home.file(dir + "/package.json", 1);
        home.file(dir + "/node_modules/a/old.js", 10);
        home.file(dir + "/node_modules/b/new.js", 10);
        set_modified(home.path(dir + "/node_modules/a/old.js"), older);
        set_modified(home.path(dir + "/node_modules/b/new.js"), newer);
        // Folders' own times are not read: only what the measure reads already counts.
        set_modified(home.path(dir + "/node_modules/b"), now);
    };
    project("stale", year_ago - 40 * kDay, year_ago);
    project("fresh", year_ago, now);
    project("future", year_ago, now + 3 * 365 * kDay);
    project("before-1970", -5 * 365 * kDay, -kDay);
    project("mixed-1970", -kDay, year_ago);
    project("epoch", 0, 0);

    auto r = scan(home);
    const auto modified = [&](const std::string& dir) -> std::optional<std::uint64_t> {
        for (const auto& g : r.groups)
            for (const auto& i : g.items)
                if (i.path == home.path(dir + "/node_modules")) return i.modified;
        ADD_FAILURE() << dir << " not found";
        return std::nullopt;
    };
    EXPECT_EQ(modified("stale"), static_cast<std::uint64_t>(year_ago));
    EXPECT_EQ(modified("fresh"), static_cast<std::uint64_t>(now));
    // A time in the future counts as the scan's own time: in use now.
    const auto future = modified("future");
    ASSERT_TRUE(future.has_value());
    EXPECT_GE(*future, static_cast<std::uint64_t>(now));
    EXPECT_LE(*future, static_cast<std::uint64_t>(now_seconds()));
    // Before 1970 there is no time to show; a later file still gives one.
    EXPECT_EQ(modified("before-1970"), std::nullopt);
    EXPECT_EQ(modified("mixed-1970"), static_cast<std::uint64_t>(year_ago));
    EXPECT_EQ(modified("epoch"), 0u);

    // Only what is known to be older than the days given stays: the future and unknown never.
    auto old = scan_developer_junk("", home.root(), linux_junk_rules(), 90);
    ASSERT_TRUE(old.has_value());
    std::vector<std::string> kept;
    for (const auto& g : old->groups)
        for (const auto& i : g.items) kept.push_back(i.path);
    std::ranges::sort(kept);
    EXPECT_EQ(kept, (std::vector<std::string>{home.path("epoch/node_modules"),
                                              home.path("mixed-1970/node_modules"),
                                              home.path("stale/node_modules")}));
    EXPECT_EQ(old->total, 3u * 20u);
    auto none = scan_developer_junk("", home.root(), linux_junk_rules(), 400);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->groups.size(), 1u);  // only the one from 1970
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
    set_modified(home.path("app/node_modules/x"), 1'700'000'000);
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
                  "\"refetch\":true,\"frees\":12,\"modified\":1700000000}]}],\"total\":12,"
                  "\"elapsed_ms\":" +
                  std::to_string(elapsed) + "}");

    auto missing = call_and_wait(d, "scan_developer_junk", json::object());
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "command scan_developer_junk missing required key root");
}

TEST(DeveloperJunkCommand, OlderThanDaysIsAWholeNumberOfDaysOrLeftOut) {
    TempTree home;
    ScopedHome scoped(home.root());
    home.file("old/package.json", 1);
    home.file("old/node_modules/x", 12);
    set_modified(home.path("old/node_modules/x"), now_seconds() - 100 * kDay);
    home.file("new/package.json", 1);
    home.file("new/node_modules/x", 5);
    // Ahead of the clock, so it counts as changed at the scan's own moment whenever that falls.
    set_modified(home.path("new/node_modules/x"), now_seconds() + 2 * kDay);
    AppState state;
    Dispatcher d(command_table(state));
    const auto totals = [&](const json& args) -> std::string {
        auto out = call_and_wait(d, "scan_developer_junk", args);
        return out ? std::to_string(json::parse(*out)["total"].get<std::uint64_t>()) : out.error();
    };
    const std::string bad = "invalid args `older_than_days` for command `scan_developer_junk`: ";
    struct Case {
        json days;
        std::string answer;  // the total found, or the error text
    };
    const Case cases[] = {
        {nullptr, "17"},
        {90, "12"},
        {0, "12"},
        {36500, "0"},
        {36501, bad + "invalid value: integer `36501`, expected at most 36500 days"},
        {-1, bad + "invalid value: integer `-1`, expected u32"},
        {1.5, bad + "invalid type: floating point `1.5`, expected u32"},
        {90.0, bad + "invalid type: floating point `90.0`, expected u32"},
        {1e20, bad + "invalid type: floating point `100000000000000000000.0`, expected u32"},
        {std::uint64_t{1} << 40, bad + "invalid value: integer `1099511627776`, expected u32"},
        {"90", bad + "invalid type: string \"90\", expected u32"},
        {true, bad + "invalid type: boolean `true`, expected u32"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(totals({{"root", ""}, {"older_than_days", c.days}}), c.answer) << c.days.dump();
    EXPECT_EQ(totals({{"root", ""}}), "17");
}

}  // namespace
}  // namespace quillbay
