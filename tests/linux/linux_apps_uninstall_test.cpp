// Uninstalling through the real command on Linux, in a program of its own whose HOME and
// XDG_DATA_HOME point into the test's temporary folder, so the real home and the real trash are
// never touched; what lands in the trash is read from its freedesktop layout.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;

class UninstallCommand : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(root_ / "home"); }

    testing::ProgramRun uninstall(const std::string& app, const std::vector<std::string>& related) {
        return testing::run_program(
            {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "HOME=" + (root_ / "home").string(),
             "XDG_DATA_HOME=" + (root_ / "data").string(),
             "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (root_ / "no-bus").string(), QUILLBAY_BIN,
             "call", "uninstall_application",
             nlohmann::json{{"appPath", app}, {"relatedPaths", related}}.dump()});
    }

    testing::TempTree tree_;
    fs::path root_{tree_.root()};
    fs::path trash_{root_ / "data" / "Trash" / "files"};
};

TEST_F(UninstallCommand, MovesTheFolderAndLeftoversToTheTrash) {
    tree_.file("home/Applications/Nova/nova", 1000);
    tree_.file("home/.config/nova/settings", 200);
    tree_.file("home/.cache/nova/blob", 30);
    std::string app = tree_.path("home/Applications/Nova");
    auto run =
        uninstall(app, {tree_.path("home/.config/nova"), tree_.path("home/.cache/nova"), app});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "1230\n");
    EXPECT_FALSE(fs::exists(app));
    EXPECT_TRUE(fs::exists(trash_ / "Nova" / "nova"));
    EXPECT_TRUE(fs::exists(trash_ / "nova" / "settings"));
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
    tree_.symlink("home/.config/nova-link", outside.path("data"));
    struct Case {
        std::string target;
        std::string shown;
    };
    const Case cases[] = {
        {outside.path("data"), outside.path("data")},
        {tree_.path("home/.config/nova-link"), tree_.path("home/.config/nova-link")},
        {tree_.path("home/.config/missing"), tree_.path("home/.config/missing")},
    };
    for (const auto& c : cases) {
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
// the removal rule alone would let them go; the trash's own refusals still keep them. Decided
// for every target before the first one moves, however late in the list the refused one is.
TEST_F(UninstallCommand, NeverMovesTheHomeFolderOrWhatHoldsTheTrash) {
    tree_.file("home/.config/nova/settings", 200);
    tree_.file("data/Trash/files/old", 1);
    const std::string home = tree_.path("home");
    const std::string data = tree_.path("data");
    for (const auto& [target, why] :
         {std::pair{home, std::string("it holds your home folder.")},
          std::pair{data, std::string("it holds the Trash.")},
          std::pair{data + "/Trash", std::string("it holds the Trash.")},
          std::pair{tree_.path("home/.config/.."), std::string("it names a folder by \".\" or "
                                                               "\"..\", not by its name.")}}) {
        auto run = uninstall(tree_.path("home/.config/nova"), {target});
        EXPECT_EQ(run.exit_code, 1) << target;
        EXPECT_EQ(run.err, "Refusing to move " + target + " to the Trash: " + why + "\n");
        EXPECT_TRUE(fs::exists(tree_.path("home/.config/nova/settings"))) << target;
    }
    EXPECT_TRUE(fs::exists(tree_.path("data/Trash/files/old")));
    EXPECT_FALSE(fs::exists(trash_ / "nova"));
}

}  // namespace
}  // namespace quillbay
