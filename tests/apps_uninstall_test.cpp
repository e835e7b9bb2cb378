// Uninstalling: the order of checks and moves with recorded steps, then the real command in a
// program of its own whose HOME and XDG_DATA_HOME point into the test's temporary folder, so the
// real home and the real trash are never touched.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/apps/uninstall_application.hpp"
#include "tests/run_program.hpp"
#include "tests/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;

// A pretend disk: sizes of what exists, what may be removed, what refuses to move.
struct FakeDisk {
    // A path exists here as long as it has a size. A move erases the entry, so a path named twice
    // is gone by its second turn.
    std::map<std::string, std::uint64_t> sizes;
    // Kept apart from sizes, so a path can exist and still be refused.
    std::set<std::string> allowed;
    std::map<std::string, std::string> stuck;  // path -> the trash's description
    std::vector<std::string> moved;
    std::vector<std::string> checked;

    // The callbacks hold a pointer to this disk, so it must outlive them and stay where it is.
    // Asking the size of a path that is absent or already moved throws, which holds the caller to
    // asking before the move.
    UninstallSteps steps() {
        return {
            [this](const std::string& p) {
                checked.push_back(p);
                return allowed.contains(p);
            },
            [this](const std::string& p) { return sizes.contains(p); },
            [this](const std::string& p) { return sizes.at(p); },
            [this](const std::string& p) -> std::expected<void, std::string> {
                // A stuck path keeps its size and stays out of moved, as a file the trash refused
                // would stay in place.
                if (stuck.contains(p)) return std::unexpected(stuck.at(p));
                moved.push_back(p);
                sizes.erase(p);
                return {};
            },
        };
    }
};

TEST(Uninstall, TargetsAreTheFolderThenTheRelatedPaths) {
    // The list keeps duplicates, and an empty folder adds no entry; a path named twice is dealt
    // with later, during the moves.
    EXPECT_EQ(uninstall_targets("/opt/a", {"x", "/opt/a"}),
              (std::vector<std::string>{"/opt/a", "x", "/opt/a"}));
    EXPECT_EQ(uninstall_targets("", {"x"}), (std::vector<std::string>{"x"}));
    FakeDisk disk;
    EXPECT_EQ(uninstall_application("", {}, disk.steps()).error(), "Nothing to remove.");
}

TEST(Uninstall, RefusesBeforeMovingAnything) {
    FakeDisk disk;
    disk.sizes = {{"/opt/a", 10}, {"/h/.config/a", 5}, {"/usr/share/a", 7}};
    // The refused path is the last of the three targets, so checking and moving one target at a
    // time would already have moved the first two.
    disk.allowed = {"/opt/a", "/h/.config/a"};
    auto r = uninstall_application("/opt/a", {"/h/.config/a", "/usr/share/a"}, disk.steps());
    EXPECT_EQ(r.error(),
              "Refusing to remove /usr/share/a: it is outside the program and app data folders.");
    EXPECT_TRUE(disk.moved.empty());
    // A target that no longer exists cannot be resolved, so it is refused the same way.
    disk.allowed.erase("/opt/a");
    EXPECT_FALSE(uninstall_application("/opt/a", {}, disk.steps()));
    EXPECT_TRUE(disk.moved.empty());
}

TEST(Uninstall, MovesEachOnceAndReportsWhatCouldNotMove) {
    struct Case {
        const char* what;
        std::string app;
        std::vector<std::string> related;
        std::vector<std::string> vanished;  // gone between the check and the move
        std::map<std::string, std::string> stuck;
        std::vector<std::string> moved;
        // Either the bytes freed or the text of the failure; one stuck path turns the whole answer
        // into a failure, though the others have moved.
        std::expected<std::uint64_t, std::string> answer;
    };
    const Case cases[] = {
        {"folder and leftovers",
         "/opt/a",
         {"/c/a", "/d/a"},
         {},
         {},
         {"/opt/a", "/c/a", "/d/a"},
         111},
        {"only leftovers", "", {"/d/a"}, {}, {}, {"/d/a"}, 100},
        {"the same path twice", "/opt/a", {"/opt/a", "/c/a"}, {}, {}, {"/opt/a", "/c/a"}, 11},
        {"a vanished target", "/opt/a", {"/c/a"}, {"/c/a"}, {}, {"/opt/a"}, 1},
        {"the middle one stuck",
         "/opt/a",
         {"/c/a", "/d/a"},
         {},
         {{"/c/a", "Permission denied"}},
         {"/opt/a", "/d/a"},
         std::unexpected(std::string("Freed 101 bytes, but these could not be removed:\n"
                                     "/c/a: Permission denied. Close the application if it is "
                                     "running."))},
        {"two stuck",
         "",
         {"/c/a", "/d/a"},
         {},
         {{"/c/a", "busy"}, {"/d/a", "no trash"}},
         {},
         std::unexpected(std::string("Freed 0 bytes, but these could not be removed:\n"
                                     "/c/a: busy. Close the application if it is running.\n"
                                     "/d/a: no trash. Close the application if it is running."))},
    };
    for (const auto& c : cases) {
        FakeDisk disk;
        // Sizes of 1, 10 and 100 let a sum tell which paths were counted: 101 is /opt/a and /d/a
        // without /c/a, and 11 for a path given twice shows it was counted once.
        disk.sizes = {{"/opt/a", 1}, {"/c/a", 10}, {"/d/a", 100}};
        disk.allowed = {"/opt/a", "/c/a", "/d/a"};
        disk.stuck = c.stuck;
        auto steps = disk.steps();
        // The original callback is copied out first, since the replacement below calls it and
        // would otherwise call itself.
        auto exists = steps.exists;
        // The path disappears when its existence is asked, after the permission check has passed.
        // In the vanished case /c/a is then skipped without an error, and the answer is the 1 byte
        // of /opt/a.
        steps.exists = [&](const std::string& p) {
            for (const auto& v : c.vanished)
                if (v == p) disk.sizes.erase(p);
            return exists(p);
        };
        EXPECT_EQ(uninstall_application(c.app, c.related, steps), c.answer) << c.what;
        EXPECT_EQ(disk.moved, c.moved) << c.what;
    }
}

// Runs the built program on a tree of its own. A new fixture is made for each test, so the trash
// folder is absent at the start and its absence at the end shows that nothing was moved.
class UninstallCommand : public ::testing::Test {
  protected:
    // The data folder is not made here, so the command has to create the trash on its first move.
    void SetUp() override { fs::create_directories(root_ / "home"); }

    // env -i drops the inherited environment, so the tester's own folders and session bus stay out
    // of reach; the bus address names a socket the fixture never makes. The paths travel as one
    // JSON argument, with dump() escaping them.
    testing::ProgramRun uninstall(const std::string& app, const std::vector<std::string>& related) {
        return testing::run_program(
            {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "HOME=" + (root_ / "home").string(),
             "XDG_DATA_HOME=" + (root_ / "data").string(),
             "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (root_ / "no-bus").string(), QUILLBAY_BIN,
             "call", "uninstall_application",
             nlohmann::json{{"appPath", app}, {"relatedPaths", related}}.dump()});
    }

    // Members are initialised in the order they are declared: root_ reads tree_, and trash_ reads
    // root_, so these three must keep their order.
    testing::TempTree tree_;
    fs::path root_{tree_.root()};
    fs::path trash_{root_ / "data" / "Trash" / "files"};
};

TEST_F(UninstallCommand, MovesTheFolderAndLeftoversToTheTrash) {
    tree_.file("home/Applications/Nova/nova", 1000);
    tree_.file("home/.config/nova/settings", 200);
    tree_.file("home/.cache/nova/blob", 30);
    std::string app = tree_.path("home/Applications/Nova");
    // The application folder is named again among the leftovers, as a duplicate the command must
    // count and move once.
    auto run =
        uninstall(app, {tree_.path("home/.config/nova"), tree_.path("home/.cache/nova"), app});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // 1000 + 200 + 30 bytes; counting the repeated folder twice would give 2230.
    EXPECT_EQ(run.out, "1230\n");
    EXPECT_FALSE(fs::exists(app));
    EXPECT_TRUE(fs::exists(trash_ / "Nova" / "nova"));
    EXPECT_TRUE(fs::exists(trash_ / "nova" / "settings"));
    // The folders from .config and .cache share a name, so the second to arrive gets a number.
    // Either spelling of it is accepted.
    EXPECT_TRUE(fs::exists(trash_ / "nova.2" / "blob") || fs::exists(trash_ / "nova 2" / "blob"))
        << "both leftovers named nova are kept";
}

TEST_F(UninstallCommand, RefusesOutsideTheAllowedFoldersAndMovesNothing) {
    // A folder of the test's own that lies in no allowed folder. Not beside the program: a
    // checkout under /tmp would put it in an allowed folder.
    testing::TempTree outside(fs::is_directory("/var/tmp") ? fs::path("/var/tmp")
                                                           : fs::path("/dev/shm"));
    outside.file("data/keep", 10);
    tree_.file("home/.config/nova/settings", 200);
    // The link itself lies in an allowed folder but leads out of it, so a check of the path's text
    // alone would let it through.
    tree_.symlink("home/.config/nova-link", outside.path("data"));
    struct Case {
        std::string target;
        std::string shown;
    };
    // A folder outside, a link that leads outside, and a path that does not exist. The refusal
    // names the link as it was given, not the folder behind it.
    const Case cases[] = {
        {outside.path("data"), outside.path("data")},
        {tree_.path("home/.config/nova-link"), tree_.path("home/.config/nova-link")},
        {tree_.path("home/.config/missing"), tree_.path("home/.config/missing")},
    };
    for (const auto& c : cases) {
        // The removable folder comes first and the refused target second, so the settings file
        // surviving shows that the checks are finished before the first move.
        auto run = uninstall(tree_.path("home/.config/nova"), {c.target});
        EXPECT_EQ(run.exit_code, 1) << c.target;
        EXPECT_EQ(run.err, "Refusing to remove " + c.shown +
                               ": it is outside the program and app data folders.\n");
        EXPECT_TRUE(fs::exists(tree_.path("home/.config/nova/settings"))) << c.target;
        EXPECT_TRUE(fs::exists(outside.path("data/keep"))) << c.target;
    }
    EXPECT_FALSE(fs::exists(trash_));
}

// The fixture's home and data folders lie in the temporary folder, itself an allowed folder, so
// the removal rule alone would let them go; the trash's own refusals still keep them.
TEST_F(UninstallCommand, NeverMovesTheHomeFolderOrWhatHoldsTheTrash) {
    tree_.file("home/.config/nova/settings", 200);
    // Puts a trash inside the data folder beforehand, so moving that folder would mean moving the
    // trash into itself.
    tree_.file("data/Trash/files/old", 1);
    const std::string home = tree_.path("home");
    const std::string data = tree_.path("data");
    for (const auto& [target, why] : {std::pair{home, std::string("it holds your home folder")},
                                      std::pair{data, std::string("it holds the Trash")}}) {
        auto run = uninstall(target, {});
        EXPECT_EQ(run.exit_code, 1) << target;
        // Either refusal is accepted, since which one answers depends on where the temporary
        // folder lies. When the removal rule lets the target through, the trash's own reason must
        // appear.
        if (run.err.find("outside the program and app data folders") == std::string::npos) {
            // The target shows up twice: first as the label of the uninstall report, then inside
            // the trash's description.
            EXPECT_NE(
                run.err.find(target + ": Refusing to move " + target + " to the Trash: " + why),
                std::string::npos)
                << run.err;
        }
    }
    // Looked at after both attempts, so neither may have moved its folder, whichever refusal it
    // met.
    EXPECT_TRUE(fs::exists(tree_.path("home/.config/nova/settings")));
    EXPECT_TRUE(fs::exists(tree_.path("data/Trash/files/old")));
}

}  // namespace
}  // namespace quillbay
