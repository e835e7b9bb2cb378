// The move to the trash, through the real program: each call runs in a process of its own whose
// HOME and XDG_DATA_HOME point into the test's temporary folder. Nothing here touches the real
// home or the real trash.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;

class DeleteToTrash : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(root_ / "home"); }

    // `delete_to_trash` with `paths`, run from the temporary folder so relative paths start there.
    testing::ProgramRun trash(const std::vector<std::string>& paths) const {
        return testing::run_program(
            {"/usr/bin/env", "-i", "-C", root_.string(), "PATH=/usr/bin:/bin",
             "HOME=" + (root_ / "home").string(), "XDG_DATA_HOME=" + (root_ / "data").string(),
             "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (root_ / "no-bus").string(), QUILLBAY_BIN,
             "call", "delete_to_trash", nlohmann::json{{"paths", paths}}.dump()});
    }

    // The trashed item `name` and the text of its restore information, when both are there.
    std::optional<std::string> restore_info(const std::string& name) const {
        fs::path info = trash_ / "info" / (name + ".trashinfo");
        if (!fs::exists(fs::symlink_status(trash_ / "files" / name)) || !fs::exists(info))
            return std::nullopt;
        return testing::slurp(info.string());
    }

    testing::TempTree tree_;
    fs::path root_{tree_.root()};
    fs::path trash_{root_ / "data" / "Trash"};
};

TEST_F(DeleteToTrash, FolderAnswersItsSizeAndCanBeRestored) {
    for (auto name : {"a.jpg", "b.jpg", "c.jpg"})
        tree_.file(std::string("work/photos/") + name, 100'000);

    auto run = trash({"work/photos"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "300000\n");

    EXPECT_FALSE(fs::exists(root_ / "work/photos"));
    auto info = restore_info("photos");
    ASSERT_TRUE(info.has_value()) << "not in " << trash_;
    // A relative path is restored to where it was, not to somewhere below the trash.
    EXPECT_NE(info->find("[Trash Info]\n"), std::string::npos) << *info;
    EXPECT_NE(info->find("\nPath=" + (root_ / "work/photos").string() + "\n"), std::string::npos)
        << *info;
    for (auto name : {"a.jpg", "b.jpg", "c.jpg"})
        EXPECT_EQ(fs::file_size(trash_ / "files/photos" / name), 100'000u) << name;
}

TEST_F(DeleteToTrash, StopsAtTheFirstItemThatCannotBeMoved) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> paths;
        std::vector<std::string> moved;
        std::vector<std::string> untouched;
        std::string failing;
    };
    const Case cases[] = {
        {"an item given twice",
         {"first", "second"},
         {"work/first", "work/second", "work/second"},
         {"first", "second"},
         {},
         "work/second"},
        {"a missing item",
         {"first", "later"},
         {"work/first", "work/missing", "work/later"},
         {"first"},
         {"later"},
         "work/missing"},
        // Read only up to its NUL, the path would name "victim".
        {"a path holding a NUL",
         {"first", "victim"},
         {"work/first", std::string("work/victim\0x", 13)},
         {"first"},
         {"victim"},
         std::string("work/victim\0x", 13)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_ / "work");
        fs::remove_all(root_ / "data");
        for (const auto& f : c.files) tree_.file("work/" + f, 1'000);

        auto run = trash(c.paths);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "") << "no byte count after a failure";
        // The path as it was given, then the system's reason.
        std::string prefix = "Failed to trash " + c.failing + ": ";
        EXPECT_TRUE(run.err.starts_with(prefix) && run.err.size() > prefix.size() + 1) << run.err;
        for (const auto& name : c.moved) {
            EXPECT_TRUE(restore_info(name).has_value()) << name << " is not in the trash";
            EXPECT_FALSE(fs::exists(root_ / "work" / name)) << name;
        }
        for (const auto& name : c.untouched) {
            EXPECT_EQ(fs::file_size(root_ / "work" / name), 1'000u) << name;
            EXPECT_FALSE(restore_info(name).has_value()) << name;
        }
    }
}

TEST_F(DeleteToTrash, EmptyListAnswersZeroAndTouchesNothing) {
    tree_.file("work/keep", 10);
    auto run = trash({});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "0\n");
    EXPECT_TRUE(fs::exists(root_ / "work/keep"));
    EXPECT_FALSE(fs::exists(trash_));
}

TEST_F(DeleteToTrash, LinkInsideCountsItsOwnLengthAndItsTargetStays) {
    std::string target = tree_.file("elsewhere/big.bin", 50'000);
    tree_.file("work/project/notes.txt", 1'000);
    tree_.symlink("work/project/big", target);

    auto run = trash({(root_ / "work/project").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, std::to_string(1'000 + target.size()) + "\n");

    EXPECT_EQ(fs::file_size(target), 50'000u);
    ASSERT_TRUE(restore_info("project").has_value());
    fs::path moved_link = trash_ / "files/project/big";
    ASSERT_TRUE(fs::is_symlink(moved_link));
    EXPECT_EQ(fs::read_symlink(moved_link), target);
}

// /dev/shm is a memory file system that has no trash of its own and is not where the test's home
// is: nothing there could be restored after the next start, so no trash is made there and the
// move is refused. The item must stay where it was: never deleted in place of trashed.
TEST_F(DeleteToTrash, FileSystemWithoutTrashAnswersAnErrorAndKeepsTheItem) {
    struct stat shm {
    }, ours{};
    if (stat("/dev/shm", &shm) != 0 || !S_ISDIR(shm.st_mode) || stat(root_.c_str(), &ours) != 0 ||
        shm.st_dev == ours.st_dev || access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no separate writable /dev/shm here";
    std::string pattern = "/dev/shm/quillbay-test-XXXXXX";
    int fd = mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "keep me", 7), 7);
    close(fd);
    const fs::path item = pattern;
    const fs::path shm_trash = "/dev/shm/.Trash-" + std::to_string(getuid());
    const bool shm_trash_existed = fs::exists(shm_trash);

    auto run = trash({item.string()});

    const fs::path trashed = shm_trash / "files" / item.filename();
    if (run.exit_code == 0) {
        // A move that made a trash there must have put the item in it.
        EXPECT_TRUE(fs::exists(trashed)) << item << " vanished";
        ADD_FAILURE() << "expected the move to be refused, but it went to " << shm_trash;
    } else {
        EXPECT_TRUE(run.err.starts_with("Failed to trash " + item.string() + ": ")) << run.err;
        EXPECT_EQ(testing::slurp(item.string()), "keep me");
    }
    std::error_code ignored;
    fs::remove(item, ignored);
    if (shm_trash_existed) {
        fs::remove(trashed, ignored);
        fs::remove(shm_trash / "info" / (item.filename().string() + ".trashinfo"), ignored);
    } else {
        fs::remove_all(shm_trash, ignored);
    }
}

// Paths that would take the home folder, the trash or a whole folder tree by accident: the list
// is refused before anything moves, the earlier items included.
TEST_F(DeleteToTrash, RefusesPathsThatHoldTheHomeOrTheTrash) {
    struct Case {
        std::string path;
        std::string text;
    };
    const std::string home = (root_ / "home").string();
    const Case cases[] = {
        {"", "Refusing to move an empty path to the Trash."},
        {".", "Refusing to move . to the Trash: it names a folder by \".\" or \"..\""},
        {"..", "Refusing to move .. to the Trash: it names a folder by \".\" or \"..\""},
        {"work/..", "Refusing to move work/.. to the Trash: it names a folder by"},
        {"/", "Refusing to move / to the Trash: it is the root folder."},
        {home, "Refusing to move " + home + " to the Trash: it holds your home folder."},
        {home + "/", "Refusing to move " + home + "/ to the Trash: it holds your home folder."},
        {root_.string(),
         "Refusing to move " + root_.string() + " to the Trash: it holds your home folder."},
        // The data folder lies outside the home folder here, so only the trash rule catches it.
        {"data", "Refusing to move data to the Trash: it holds the Trash."},
        {"data/Trash", "Refusing to move data/Trash to the Trash: it holds the Trash."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        tree_.file("work/first", 1'000);
        tree_.file("data/Trash/files/kept", 10);
        auto run = trash({"work/first", c.path});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with(c.text)) << run.err;
        EXPECT_TRUE(fs::exists(root_ / "work/first")) << "moved although the list was refused";
        EXPECT_TRUE(fs::exists(root_ / "home"));
        EXPECT_TRUE(fs::exists(trash_ / "files/kept"));
    }
}

TEST_F(DeleteToTrash, AnItemAlreadyInATrashIsRefused) {
    tree_.file("music/song.mp3", 4'800);
    ASSERT_EQ(trash({"music/song.mp3"}).exit_code, 0);
    ASSERT_TRUE(fs::exists(trash_ / "files/song.mp3"));
    const std::string uid = std::to_string(getuid());
    tree_.file("volume/.Trash-" + uid + "/files/own.bin", 10);
    tree_.file("volume/.Trash/" + uid + "/files/shared.bin", 10);

    for (const std::string& path :
         {(trash_ / "files/song.mp3").string(), std::string("data/Trash/files/song.mp3"),
          "volume/.Trash-" + uid + "/files/own.bin",
          "volume/.Trash/" + uid + "/files/shared.bin"}) {
        SCOPED_TRACE(path);
        auto run = trash({path});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.err, path + " is already in the Trash\n");
    }
    EXPECT_TRUE(fs::exists(trash_ / "files/song.mp3"));
    EXPECT_FALSE(fs::exists(trash_ / "files/song.2.mp3"));
    EXPECT_TRUE(fs::exists(root_ / ("volume/.Trash-" + uid + "/files/own.bin")));
    EXPECT_TRUE(fs::exists(root_ / ("volume/.Trash/" + uid + "/files/shared.bin")));
}

// The system resolves "cur/.." through the link, as the scan does; so must the move.
TEST_F(DeleteToTrash, MovesWhatTheSystemResolvesThroughALink) {
    tree_.file("here/report.pdf", 700'000);
    tree_.file("other/report.pdf", 200'000);
    tree_.dir("other/side");
    tree_.symlink("here/cur", (root_ / "other/side").string());

    auto run = trash({"here/cur/../report.pdf"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "200000\n");
    EXPECT_FALSE(fs::exists(root_ / "other/report.pdf"));
    EXPECT_EQ(fs::file_size(root_ / "here/report.pdf"), 700'000u);
}

TEST_F(DeleteToTrash, ALinkWithATrailingSlashMovesAndCountsOnlyTheLink) {
    tree_.file("folder/big.bin", 500'000);
    const std::string target = (root_ / "folder").string();
    tree_.symlink("dlink", target);

    auto run = trash({"dlink/"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, std::to_string(target.size()) + "\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "dlink")));
    EXPECT_EQ(fs::file_size(root_ / "folder/big.bin"), 500'000u);
}

// Names that are not UTF-8 arrive as the text the page was shown, with U+FFFD in them.
TEST_F(DeleteToTrash, NamesThatAreNotUtf8AreReachedOnlyWhenOneEntryMatches) {
    tree_.file(
        "work/bad\xff"
        "dir/inside.bin",
        5'000);
    tree_.file("work/photo\xff.jpg", 300'000);
    tree_.file("work/photo\xef\xbf\xbd.jpg", 90'000);

    auto moved =
        trash({"work/bad\xef\xbf\xbd"
               "dir"});
    ASSERT_EQ(moved.exit_code, 0) << moved.err;
    EXPECT_EQ(moved.out, "5000\n");
    EXPECT_FALSE(fs::exists(root_ / "work/bad\xff"
                                    "dir"));

    const std::string both = "work/photo\xef\xbf\xbd.jpg";
    auto refused = trash({both});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, both + " names more than one item; rename it first\n");
    EXPECT_EQ(fs::file_size(root_ / "work/photo\xff.jpg"), 300'000u);
    EXPECT_EQ(fs::file_size(root_ / both), 90'000u);
}

// What the answer says was freed is what the disk gets back: a file kept under three names goes
// only with the last of them.
TEST_F(DeleteToTrash, AFileWithSeveralNamesIsFreedWithItsLastName) {
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        std::string answer;
    };
    const Case cases[] = {
        {"one of three names", {"snap/2"}, "0\n"},
        {"one of three names beside a file of its own", {"snap/1"}, "1000\n"},
        {"all three names, one item each", {"snap/1", "snap/2", "snap/3"}, "301000\n"},
        {"the folder holding all three", {"snap"}, "301000\n"},
    };
    for (const auto& c : cases) {
        fs::remove_all(root_ / "snap");
        fs::remove_all(root_ / "data");
        tree_.file("snap/1/data.bin", 300'000);
        tree_.file("snap/1/own.txt", 1'000);
        for (auto n : {"2", "3"}) {
            fs::create_directories(root_ / "snap" / n);
            fs::create_hard_link(root_ / "snap/1/data.bin", root_ / "snap" / n / "data.bin");
        }
        auto run = trash(c.paths);
        ASSERT_EQ(run.exit_code, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, c.answer) << c.what;
    }
}

}  // namespace
}  // namespace quillbay
