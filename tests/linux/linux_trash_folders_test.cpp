// Which folders at a volume's top the trash files into, with a temporary folder standing in for
// the top: only folders of this user's own, never through a link, never a shared ".Trash" that
// anyone could have laid as a trap.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/platform/linux/trash_folders.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay::platform {
namespace {

namespace fs = std::filesystem;

// The folder an open descriptor stands for.
fs::path folder_of(int fd) {
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd));
}

TEST(VolumeTrash, OnlyFoldersThatCannotBeATrap) {
    const std::string uid = std::to_string(::geteuid());
    const std::string own = ".Trash-" + uid;
    struct Case {
        const char* what;
        std::function<void(testing::TempTree&)> lay;
        std::string files;  // where the items go, below the top; empty: refused
    };
    const Case cases[] = {
        {"nothing there yet", [](testing::TempTree&) {}, own + "/files"},
        {"a sticky shared trash",
         [](testing::TempTree& t) {
             fs::permissions(t.dir(".Trash"), fs::perms::all | fs::perms::sticky_bit);
         },
         ".Trash/" + uid + "/files"},
        {"a shared trash anyone could empty (not sticky)",
         [](testing::TempTree& t) { fs::permissions(t.dir(".Trash"), fs::perms::all); },
         own + "/files"},
        {"a shared trash that is a link",
         [](testing::TempTree& t) {
             fs::permissions(t.dir("elsewhere"), fs::perms::all | fs::perms::sticky_bit);
             t.symlink(".Trash", t.path("elsewhere"));
         },
         own + "/files"},
        {"this user's trash is a link",
         [&](testing::TempTree& t) { t.symlink(own, t.dir("elsewhere")); }, ""},
        {"its files folder is a link",
         [&](testing::TempTree& t) {
             t.dir(own);
             t.symlink(own + "/files", t.dir("elsewhere"));
         },
         ""},
        {"its info folder is a file",
         [&](testing::TempTree& t) {
             t.dir(own + "/files");
             t.file(own + "/info", 3);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempTree tree;
        c.lay(tree);
        OwnedFd top(::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        ASSERT_EQ(::fstat(top.get(), &st), 0);

        auto trash = volume_trash_at(top.get(), st.st_dev);
        if (c.files.empty()) {
            EXPECT_FALSE(trash.has_value());
            // Nothing was made through the link.
            EXPECT_TRUE(!fs::exists(tree.path("elsewhere")) ||
                        fs::is_empty(tree.path("elsewhere")));
            continue;
        }
        ASSERT_TRUE(trash.has_value()) << trash.error();
        EXPECT_EQ(folder_of(trash->files.get()), fs::path(tree.path(c.files)));
        EXPECT_EQ(folder_of(trash->info.get()),
                  fs::path(tree.path(c.files)).parent_path() / "info");
        // Made for this user's eyes only.
        EXPECT_EQ(fs::status(tree.path(c.files)).permissions() & fs::perms::all,
                  fs::perms::owner_all);
    }
}

TEST(VolumeTrash, RefusesATrashOnAnotherFileSystem) {
    testing::TempTree tree;
    OwnedFd top(::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    ASSERT_EQ(::fstat(top.get(), &st), 0);
    EXPECT_FALSE(volume_trash_at(top.get(), st.st_dev + 1).has_value());
}

}  // namespace
}  // namespace quillbay::platform
