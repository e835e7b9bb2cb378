// The one walker under the scan, the measure, the search and the developer-files walk: the mount
// table each is handed decides where it may start and what it enters, and a folder swapped for a
// link before its turn is never walked through, whichever order the walk takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/devjunk/junk_rules.hpp"
#include "core/devjunk/project_walk.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/mount_table.hpp"
#include "core/search/search_files.hpp"
#include "core/storage/measure_path.hpp"
#include "core/storage/scan_directory.hpp"
#include "core/walk/folder_walk.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

using platform::MountPolicy;
using platform::MountTable;
using testing::TempTree;

// What each of the four walks finds below `root` with `table`: bytes counted by the scan and the
// measure, names found by the search, folders claimed by the developer-files walk.
struct Found {
    std::optional<std::uint64_t> scanned;  // nothing when the scan refused to start
    std::uint64_t measured = 0;
    std::vector<std::string> searched;
    std::vector<std::string> claimed;
};

Found walk_all(const std::string& root, const std::shared_ptr<const MountTable>& table) {
    Found f;
    if (auto node = build_node(root, kScanDepth, table)) f.scanned = node->node.size;
    f.measured = measure_path(root, table).size;
    walk_for_matches(
        root, "", {},
        [&](FolderMatches&& m) {
            for (const auto& hit : m.hits) f.searched.push_back(hit.name);
        },
        table);
    std::ranges::sort(f.searched);
    for (const auto& m : walk_for_projects(root, linux_junk_rules(), kProjectWalkDepth, table))
        f.claimed.push_back(std::string(platform::last_component(m.path)));
    return f;
}

std::shared_ptr<const MountTable> table_of(std::vector<platform::MountPoint> points) {
    auto table = std::make_shared<MountTable>();
    table->points = std::move(points);
    return table;
}

TEST(FolderWalk, TheMountTableItIsHandedDecidesWhereItStartsAndWhatItEnters) {
    TempTree t;
    t.file("root/a.bin", 100);
    t.file("root/sub/b.bin", 20);
    t.file("root/sub/__pycache__/c.pyc", 3);
    const std::string root = t.path("root");
    const auto device = platform::path_metadata(root, true)->device;
    const std::vector<std::string> every_name = {"__pycache__", "a.bin", "b.bin", "c.pyc", "sub"};

    // No mounts: everything is walked.
    auto plain = walk_all(root, table_of({}));
    EXPECT_EQ(plain.scanned, 123u);
    EXPECT_EQ(plain.measured, 123u);
    EXPECT_EQ(plain.searched, every_name);
    EXPECT_EQ(plain.claimed, std::vector<std::string>{"__pycache__"});

    // Were the fixture on a kernel's virtual file system, nothing there would be a disk's bytes:
    // no walk that counts starts, while the search goes where it is sent.
    auto virtual_fs = walk_all(root, table_of({{t.root(), device, MountPolicy::hidden}}));
    EXPECT_EQ(virtual_fs.scanned, std::nullopt);
    EXPECT_EQ(virtual_fs.measured, 0u);
    EXPECT_EQ(virtual_fs.searched, every_name);
    EXPECT_TRUE(virtual_fs.claimed.empty());

    // A memory or network file system the user chose is walked like any other.
    auto chosen = walk_all(root, table_of({{t.root(), device, MountPolicy::opaque}}));
    EXPECT_EQ(chosen.scanned, 123u);
    EXPECT_EQ(chosen.claimed, std::vector<std::string>{"__pycache__"});

    // A folder the table names as a mount point of a disk (here a bind mount of the fixture's
    // own) is walked.
    auto bound = walk_all(root, table_of({{t.path("root/sub"), device, MountPolicy::enter}}));
    EXPECT_EQ(bound.scanned, 123u);
    EXPECT_EQ(bound.measured, 123u);
    EXPECT_EQ(bound.searched, every_name);
}

// A visitor that, while listing a folder, puts a link to `outside` in place of the folder it is
// about to enter: the walk must not list what the link leads to.
struct Swapper {
    const TempTree& t;
    std::string outside;
    std::mutex lock;
    std::vector<std::string> listed;

    void swap_in_link() {
        namespace fs = std::filesystem;
        fs::rename(testing::fs_path(t.path("root/dir")), testing::fs_path(t.path("moved")));
        t.symlink("root/dir", outside);
    }
    template <class Here>
    void visit(const Here& here) {
        here.list([&](WalkEntry& entry) {
            {
                std::lock_guard guard(lock);
                listed.emplace_back(entry.name);
            }
            if (entry.kind != WalkKind::folder) return;
            if (entry.name == "dir") swap_in_link();
            here.enter(entry, 0);
        });
    }
};

TEST(FolderWalk, AFolderSwappedForALinkBeforeItsTurnIsNotWalkedThrough) {
    for (const bool by_levels : {false, true}) {
        SCOPED_TRACE(by_levels ? "level by level" : "in any order");
        TempTree t;
        t.file("root/dir/inside.txt", 1);
        t.file("outside/secret.txt", 1);
        Swapper swapper{t, t.path("outside"), {}, {}};
        auto look = look_at_root(t.path("root"), true, MountTable::read());
        ASSERT_EQ(look.kind, RootLook::Kind::folder);
        if (by_levels) {
            walk_levels<int>(
                std::move(*look.root), 0,
                [&](const WalkFolder<int>& here, int&, int&) { swapper.visit(here); },
                [] { return true; }, [](int&&) { return true; });
        } else {
            struct Nothing {
                Nothing& operator+=(const Nothing&) { return *this; }
            };
            walk_tree<Nothing>(
                std::move(*look.root), 0,
                [&](const WalkFolder<int>& here, int&, Nothing&) { swapper.visit(here); });
        }
        EXPECT_EQ(swapper.listed, std::vector<std::string>{"dir"});
    }
}

}  // namespace
}  // namespace quillbay
