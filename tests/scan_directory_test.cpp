/*
 * Checks folder scanning and path measuring against real files, mostly in a temporary tree that
 * each test builds for itself. A scan yields a tree of nodes plus totals per category, and the
 * tests compare those with sizes and counts known from the files they made. Several run
 * measure_path on the same tree, since both must agree on skipped names, sparse files and unusable
 * paths. The limits on what the tree keeps are tested apart from the totals, which still include
 * everything left out by them.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/storage/measure_path.hpp"
#include "core/storage/scan_directory.hpp"
#include "tests/temp_tree.hpp"

namespace quillbay {
namespace {

using testing::TempTree;

constexpr std::uint64_t MiB = 1024 * 1024;

// A failed scan is reported here with its error text, and the test then carries on with an empty
// result. Check the number of children before indexing into them.
ScanResult scan_ok(const std::string& path) {
    auto r = scan_directory(path);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error());
    return r ? std::move(*r) : ScanResult{};
}

// Looks at direct children only and returns null when none matches. The pointer leads into the
// node's own list, so the scan result must outlive it.
const ScanNode* child_named(const ScanNode& node, std::string_view name) {
    for (const auto& c : node.children)
        if (c.name == name) return &c;
    return nullptr;
}

TEST(ScanDirectory, KeepsAtMostFiveHundredChildrenButCountsThemAll) {
    TempTree t;
    for (int i = 0; i < 600; ++i) t.sparse("many/f" + std::to_string(i) + ".mp4", MiB);
    // Only the list of children stops at 500; size, file count and category totals still cover all
    // 600 files.
    auto r = scan_ok(t.path("many"));
    EXPECT_EQ(r.tree.children.size(), 500u);
    EXPECT_EQ(r.tree.size, 600 * MiB);
    EXPECT_EQ(r.tree.file_count, 600u);
    EXPECT_EQ(r.categories[0].key, "video");
    EXPECT_EQ(r.categories[0].bytes, 600 * MiB);
    EXPECT_EQ(r.categories[0].count, 600u);
    EXPECT_EQ(r.tree.category, FileCategory::video);
}

TEST(ScanDirectory, SmallChildrenAreCountedButNotKept) {
    TempTree t;
    // 65,535 bytes is one below the smallest size that is kept and 65,536 is exactly that size, so
    // the limit itself is included.
    t.file("small/a.txt", 65'535);
    t.file("small/b.txt", 65'535);
    t.file("edge/exact.txt", 65'536);
    auto small = scan_ok(t.path("small"));
    EXPECT_TRUE(small.tree.children.empty());
    EXPECT_EQ(small.tree.size, 2 * 65'535u);
    EXPECT_EQ(small.tree.file_count, 2u);
    auto edge = scan_ok(t.path("edge"));
    ASSERT_EQ(edge.tree.children.size(), 1u);
    EXPECT_EQ(edge.tree.children[0].path, t.path("edge/exact.txt"));
}

TEST(ScanDirectory, FoldersBelowTheDepthLimitAreMeasuredWithoutChildren) {
    TempTree t;
    // root/l1/l2/l3/l4/l5/l6 is six levels below the root.
    t.sparse("root/l1/l2/l3/l4/l5/l6/inner/big.bin", MiB);
    t.sparse("root/l1/l2/l3/l4/l5/l6/other.bin", MiB);
    auto r = scan_ok(t.path("root"));
    // Each round steps one level down, and the assertion ends the test before a null node could be
    // followed.
    const ScanNode* node = &r.tree;
    for (auto name : {"l1", "l2", "l3", "l4", "l5", "l6"}) {
        node = child_named(*node, name);
        ASSERT_NE(node, nullptr) << name;
    }
    EXPECT_TRUE(node->is_dir);
    // Both files below l6 are counted, including the one in "inner", although l6 lists no
    // children.
    EXPECT_EQ(node->size, 2 * MiB);
    EXPECT_EQ(node->file_count, 2u);
    EXPECT_TRUE(node->children.empty());
}

TEST(ScanDirectory, LinksCountTheirOwnLengthAndAreNotEntered) {
    TempTree t;
    t.sparse("big/huge.mkv", 50 * MiB);
    std::string target = t.path("big");
    t.dir("root");
    t.file("root/keep.bin", 70'000);
    t.symlink("root/to-big", target);
    auto r = scan_ok(t.path("root"));
    EXPECT_EQ(r.tree.file_count, 2u);
    // A symbolic link's own length is the length of the target text it stores, so the link adds
    // target.size() bytes and none of the 50 MiB behind it.
    EXPECT_EQ(r.tree.size, 70'000 + target.size());
    EXPECT_EQ(r.categories[0].bytes, 0u) << "the link's target was entered";
}

TEST(ScanDirectory, SkippedNamesAreNeitherShownNorCounted) {
    TempTree t;
    t.sparse("root/keep/data.bin", MiB);
    for (auto name : {"Application Data", "$RECYCLE.BIN", "sendTo", "My Documents"})
        t.sparse(std::string("root/") + name + "/hidden.bin", MiB);
    t.sparse("root/deeper/Cookies/x.bin", MiB);
    t.sparse("root/deeper/y.bin", MiB);
    auto r = scan_ok(t.path("root"));
    // What remains is keep/data.bin and deeper/y.bin, 1 MiB each; Cookies is skipped although it
    // lies a level further down.
    EXPECT_EQ(r.tree.size, 2 * MiB);
    EXPECT_EQ(r.tree.file_count, 2u);
    EXPECT_EQ(child_named(r.tree, "Application Data"), nullptr);
    EXPECT_EQ(measure_path(t.path("root/deeper")).size, MiB);

    // A skipped folder named directly fails; so does its measurement, quietly.
    for (auto suffix : {"", "/", "/."}) {
        // The skipped name must be recognised behind a trailing slash or dot too, and the error
        // repeats the path as it was given.
        const std::string path = t.path("root/$RECYCLE.BIN") + suffix;
        auto direct = scan_directory(path);
        ASSERT_FALSE(direct.has_value()) << path;
        EXPECT_EQ(direct.error(), "Failed to scan: " + path);
    }
    EXPECT_EQ(measure_path(t.path("root/Application Data")).size, 0u);
}

TEST(ScanDirectory, LargeSparseFilesCountTheirOnDiskSize) {
    TempTree t;
    t.sparse("root/sparse300.bin", 300 * MiB);
    t.sparse("root/sparse200.bin", 200 * MiB);
    struct stat st {};
    ASSERT_EQ(::stat(t.path("root/sparse300.bin").c_str(), &st), 0);
    // st_blocks counts units of 512 bytes, whatever block size the file system uses.
    const std::uint64_t on_disk = static_cast<std::uint64_t>(st.st_blocks) * 512;
    // If the file were fully allocated, its length and its disk use would be equal and the checks
    // below could not tell them apart.
    ASSERT_LT(on_disk, 300 * MiB) << "the file system did not keep the file sparse";

    auto r = scan_ok(t.path("root"));
    // The 200 MiB file counts its full length although it is sparse too; only the 300 MiB one is
    // large enough to count by disk use.
    EXPECT_EQ(r.tree.size, 200 * MiB + on_disk);
    EXPECT_EQ(measure_path(t.path("root/sparse300.bin")).size, on_disk);
    EXPECT_EQ(measure_path(t.path("root/sparse200.bin")).size, 200 * MiB);
}

TEST(ScanDirectory, EqualSizesKeepListingOrder) {
    TempTree t;
    for (auto name : {"c.bin", "a.bin", "e.bin", "b.bin", "d.bin"})
        t.sparse("root/" + std::string(name), MiB);
    t.sparse("root/big.bin", 2 * MiB);
    std::vector<std::string> listed;
    // The expected order comes from reading the same unchanged folder directly, because the order
    // of readdir is neither alphabetical nor that of creation.
    DIR* d = ::opendir(t.path("root").c_str());
    while (auto* e = ::readdir(d))
        if (e->d_name[0] != '.' && std::string(e->d_name) != "big.bin")
            listed.emplace_back(e->d_name);
    ::closedir(d);

    auto r = scan_ok(t.path("root"));
    ASSERT_EQ(r.tree.children.size(), 6u);
    EXPECT_EQ(r.tree.children[0].name, "big.bin");
    // big.bin takes index 0 as the largest, so the files of equal size start at 1.
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(r.tree.children[i + 1].name, listed[i]);
}

TEST(DominantCategory, MostBytesWinsEarlierOnTiesOtherWhenEmpty) {
    struct Case {
        std::array<std::uint64_t, 8> bytes;
        FileCategory expected;
    };
    // The slots follow the category order, with video first and other last. In the fourth case
    // archive (slot 5) and other (slot 7) both hold 3 bytes and the earlier wins; with all zeros
    // the answer is other, not the first slot.
    const Case cases[] = {
        {{10, 10, 0, 0, 0, 0, 0, 0}, FileCategory::video},
        {{0, 5, 0, 0, 0, 0, 0, 0}, FileCategory::audio},
        {{0, 0, 0, 0, 0, 0, 0, 0}, FileCategory::other},
        {{0, 0, 0, 0, 0, 3, 0, 3}, FileCategory::archive},
        {{1, 0, 0, 0, 0, 0, 0, 2}, FileCategory::other},
        {{0, 0, 7, 7, 0, 0, 0, 0}, FileCategory::image},
    };
    for (const auto& c : cases) {
        PathTotals totals;
        totals.category_bytes = c.bytes;
        EXPECT_EQ(dominant_category(totals), c.expected);
    }
}

TEST(ScanDirectory, FolderCategoryFollowsItsBytes) {
    TempTree t;
    t.sparse("root/music/a.flac", 3 * MiB);
    t.sparse("root/music/cover.jpg", MiB);
    auto r = scan_ok(t.path("root"));
    ASSERT_EQ(r.tree.children.size(), 1u);
    EXPECT_EQ(r.tree.children[0].category, FileCategory::audio);
    EXPECT_TRUE(r.tree.children[0].is_dir);
}

TEST(ScanDirectory, EmptyFolderFileRootAndMissingPath) {
    TempTree t;
    auto empty = scan_ok(t.dir("empty"));
    EXPECT_TRUE(empty.tree.is_dir);
    EXPECT_TRUE(empty.tree.children.empty());
    EXPECT_EQ(empty.tree.size, 0u);
    EXPECT_EQ(empty.tree.category, FileCategory::other);
    EXPECT_EQ(empty.tree.name, "empty");
    // All eight categories are present even when nothing was found.
    ASSERT_EQ(empty.categories.size(), 8u);
    for (const auto& c : empty.categories) EXPECT_EQ(c.bytes, 0u);

    auto file = scan_ok(t.file("song.mp3", 1234));
    EXPECT_FALSE(file.tree.is_dir);
    EXPECT_EQ(file.tree.file_count, 1u);
    EXPECT_EQ(file.tree.size, 1234u);
    EXPECT_EQ(file.tree.category, FileCategory::audio);
    EXPECT_EQ(file.categories[1].count, 1u);
    EXPECT_EQ(file.categories[1].bytes, 1234u);

    auto missing = scan_directory(t.path("nope"));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "Path does not exist: " + t.path("nope"));

    // A dangling link exists as an entry but names nothing when followed.
    t.symlink("dangling", t.path("nowhere"));
    // A path given directly is followed, unlike a link met inside a folder, which counts as an
    // entry of its own.
    auto dangling = scan_directory(t.path("dangling"));
    ASSERT_FALSE(dangling.has_value());
    EXPECT_EQ(dangling.error(), "Path does not exist: " + t.path("dangling"));
}

TEST(ScanDirectory, APathHoldingANulNamesNothing) {
    TempTree t;
    t.sparse("root/big.bin", MiB);
    // Cut at the NUL, the path would name the folder "root".
    const std::string path = t.path("root") + std::string("\0/elsewhere", 11);
    auto r = scan_directory(path);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "Path does not exist: " + path);
    EXPECT_EQ(measure_path(path).size, 0u);
}

TEST(ScanDirectory, PathsJoinTheParentsPath) {
    TempTree t;
    t.sparse("root/sub/big.bin", MiB);
    // The trailing slash must neither empty the root's name nor be doubled in the children's
    // paths.
    auto r = scan_ok(t.path("root") + "/");
    ASSERT_EQ(r.tree.children.size(), 1u);
    EXPECT_EQ(r.tree.name, "root");
    EXPECT_EQ(r.tree.children[0].path, t.path("root/sub"));
    EXPECT_EQ(r.tree.children[0].children[0].path, t.path("root/sub/big.bin"));

    // Trailing "." components name the same folder; the root keeps the path as it was given.
    for (auto suffix : {"/.", "/./", "//.", "/./."}) {
        const std::string path = t.path("root") + suffix;
        auto dotted = scan_ok(path);
        EXPECT_EQ(dotted.tree.name, "root") << path;
        EXPECT_EQ(dotted.tree.path, path);
    }
}

TEST(ScanDirectory, VirtualFileSystemsAreNeverWalked) {
    // Neither the folder nor a single file or link on it.
    for (auto path : {"/proc", "/proc/cpuinfo", "/proc/self"}) {
        auto r = scan_directory(path);
        ASSERT_FALSE(r.has_value()) << path;
        EXPECT_EQ(r.error(), std::string("Failed to scan: ") + path);
    }
}

TEST(MeasurePath, DeepChainOfFoldersDoesNotExhaustTheStack) {
    // A hundred thousand folders are made and removed far faster in memory than on a disk.
    std::error_code ec;
    TempTree t(std::filesystem::is_directory("/dev/shm", ec)
                   ? std::filesystem::path("/dev/shm")
                   : std::filesystem::temp_directory_path());
    constexpr int kDepth = 100'000;
    // The chain is built relative to open folders because its full path, about 200,000 characters,
    // is far beyond what a system call accepts. Each parent is closed once its child is open, so
    // descriptors do not pile up.
    int fd = ::open(t.root().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < kDepth; ++i) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
        int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    int file = ::openat(fd, "bottom.txt", O_CREAT | O_WRONLY, 0644);
    ASSERT_EQ(::write(file, "hello", 5), 5);
    ::close(file);
    ::close(fd);

    auto totals = measure_path(t.path("d"));
    EXPECT_EQ(totals.file_count, 1u);
    EXPECT_EQ(totals.size, 5u);
    auto r = scan_ok(t.root());
    EXPECT_EQ(r.tree.file_count, 1u);

    // Removal by full paths is too slow or fails this deep, so lift each level's child up
    // next to the chain's top and remove the emptied top.
    int root_fd = ::open(t.root().c_str(), O_RDONLY | O_DIRECTORY);
    for (;;) {
        int top = ::openat(root_fd, "d", O_RDONLY | O_DIRECTORY);
        ASSERT_GE(top, 0);
        ::unlinkat(top, "bottom.txt", 0);
        // The child moves out under another name because "d" is still taken by its own parent,
        // which is not empty yet. The rename fails only at the bottom folder, which has no "d",
        // and that ends the loop.
        bool deeper = ::renameat(top, "d", root_fd, "next") == 0;
        ::close(top);
        ASSERT_EQ(::unlinkat(root_fd, "d", AT_REMOVEDIR), 0);
        if (!deeper) break;
        ASSERT_EQ(::renameat(root_fd, "next", root_fd, "d"), 0);
    }
    ::close(root_fd);
}

}  // namespace
}  // namespace quillbay
