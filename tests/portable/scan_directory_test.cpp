/*
 * Builds temporary trees and checks what scan_directory and measure_path report about them: sizes,
 * file counts, kept children, categories and error texts. Tests that expect success go through
 * scan_ok, which records a failure and hands back an empty result, while tests that expect an
 * error call scan_directory themselves and read error(). Where the systems differ, the expected
 * figures are chosen by _WIN32 when compiling or by path_style() when running. measure_path is
 * held against the same trees, so both ways of measuring must keep the same rules.
 */
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/platform/path_style.hpp"
#include "core/storage/measure_path.hpp"
#include "core/storage/scan_directory.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

using testing::link_length;
using testing::native_separators;
using testing::TempTree;

// The room a file takes on disk, as the system reports it.
std::uint64_t on_disk_size(const std::string& path) {
#ifdef _WIN32
    DWORD high = 0;
    const DWORD low = ::GetCompressedFileSizeW(testing::wide(path).c_str(), &high);
    // The high half is widened before the shift, because shifting a 32-bit DWORD by 32 is
    // undefined. A high of 1 with a low of 0 gives 4,294,967,296.
    return (std::uint64_t{high} << 32) | low;
#else
    struct stat st {};
    // stat follows links, so a link gives its target's room. A path that cannot be read counts as
    // 0.
    if (::stat(path.c_str(), &st) != 0) return 0;
    // st_blocks counts units of 512 bytes whatever block size the file system uses, so 8 blocks
    // are 4,096 bytes.
    return static_cast<std::uint64_t>(st.st_blocks) * 512;
#endif
}

constexpr std::uint64_t MiB = 1024 * 1024;

// Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value. After
// a failure the caller therefore carries on with a default ScanResult.
ScanResult scan_ok(const std::string& path) {
    auto r = scan_directory(path);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error());
    return r ? std::move(*r) : ScanResult{};
}

// Looks at direct children only and compares names byte for byte. The pointer refers into
// node.children, so the ScanResult must outlive it; nullptr means no such child.
const ScanNode* child_named(const ScanNode& node, std::string_view name) {
    for (const auto& c : node.children)
        if (c.name == name) return &c;
    return nullptr;
}

// The limit of 500 applies to the child list alone. All 600 files still enter the size, the file
// count and the category totals.
TEST(ScanDirectory, KeepsAtMostFiveHundredChildrenButCountsThemAll) {
    TempTree t;
    for (int i = 0; i < 600; ++i) t.sized("many/f" + std::to_string(i) + ".mp4", MiB);
    auto r = scan_ok(t.path("many"));
    EXPECT_EQ(r.tree.children.size(), 500u);
    EXPECT_EQ(r.tree.size, 600 * MiB);
    EXPECT_EQ(r.tree.file_count, 600u);
    // Pins the place of video at index 0, which other tests rely on when they read categories[0]
    // without checking its key.
    EXPECT_EQ(r.categories[0].key, "video");
    EXPECT_EQ(r.categories[0].bytes, 600 * MiB);
    EXPECT_EQ(r.categories[0].count, 600u);
    EXPECT_EQ(r.tree.category, FileCategory::video);
}

// Tries both sides of the size limit: 65,535 bytes is one too few to be kept as a child, 65,536 is
// just enough. The two small files still add up to 131,070 bytes.
TEST(ScanDirectory, SmallChildrenAreCountedButNotKept) {
    TempTree t;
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
    t.sized("root/l1/l2/l3/l4/l5/l6/inner/big.bin", MiB);
    // This file lies directly in l6 and is large enough to be kept by size, so only the depth
    // limit can explain an empty child list there.
    t.sized("root/l1/l2/l3/l4/l5/l6/other.bin", MiB);
    auto r = scan_ok(t.path("root"));
    const ScanNode* node = &r.tree;
    for (auto name : {"l1", "l2", "l3", "l4", "l5", "l6"}) {
        node = child_named(*node, name);
        // Stops the test before the next round would dereference a null node.
        ASSERT_NE(node, nullptr) << name;
    }
    EXPECT_TRUE(node->is_dir);
    // One file lies in l6 and one in l6/inner, so the total of 2 MiB shows that the walk goes on
    // below the depth limit.
    EXPECT_EQ(node->size, 2 * MiB);
    EXPECT_EQ(node->file_count, 2u);
    EXPECT_TRUE(node->children.empty());
}

TEST(ScanDirectory, LinksCountTheirOwnLengthAndAreNotEntered) {
    TempTree t;
    t.sized("big/huge.mkv", 50 * MiB);
    std::string target = t.path("big");
    t.dir("root");
    t.file("root/keep.bin", 70'000);
    t.symlink("root/to-big", target);
    auto r = scan_ok(t.path("root"));
    // The two are keep.bin and the link itself.
    EXPECT_EQ(r.tree.file_count, 2u);
    EXPECT_EQ(r.tree.size, 70'000 + link_length(t.path("root/to-big")));
    // Entering the link would add the 50 MiB of huge.mkv to video, while keep.bin adds nothing to
    // that category.
    EXPECT_EQ(r.categories[0].bytes, 0u) << "the link's target was entered";
}

// Windows skips its profile junctions and system folders by name; on Linux folders of those
// names are ordinary folders, counted like any other.
TEST(ScanDirectory, SkippedNamesFollowTheSystemsRule) {
    TempTree t;
    t.sized("root/keep/data.bin", MiB);
    for (auto name : {"Application Data", "$RECYCLE.BIN", "sendTo", "My Documents"})
        t.sized(std::string("root/") + name + "/hidden.bin", MiB);
    // Puts a skipped name one level down, to show that the rule holds below the root's own entries
    // too.
    t.sized("root/deeper/Cookies/x.bin", MiB);
    t.sized("root/deeper/y.bin", MiB);
    auto r = scan_ok(t.path("root"));

    if (platform::path_style() == platform::PathStyle::windows) {
        // Only keep/data.bin and deeper/y.bin remain, 1 MiB each.
        EXPECT_EQ(r.tree.size, 2 * MiB);
        EXPECT_EQ(r.tree.file_count, 2u);
        EXPECT_EQ(child_named(r.tree, "Application Data"), nullptr);
        // measure_path leaves out Cookies as the scan does, so only y.bin counts.
        EXPECT_EQ(measure_path(t.path("root/deeper")).size, MiB);

        // A skipped folder named directly fails; so does its measurement, quietly.
        for (auto suffix : {"", "/", "/."}) {
            // The suffixes spell the same folder in other ways, so a trailing separator or dot
            // must not hide the skipped name.
            const std::string path = t.path("root/$RECYCLE.BIN") + native_separators(suffix);
            auto direct = scan_directory(path);
            ASSERT_FALSE(direct.has_value()) << path;
            EXPECT_EQ(direct.error(), "Failed to scan: " + path);
        }
        EXPECT_EQ(measure_path(t.path("root/Application Data")).size, 0u);
        return;
    }
    // One file in keep, one in each of the four named folders and two below deeper make seven
    // files of 1 MiB.
    EXPECT_EQ(r.tree.size, 7 * MiB);
    EXPECT_EQ(r.tree.file_count, 7u);
    ASSERT_NE(child_named(r.tree, "Application Data"), nullptr);
    EXPECT_EQ(child_named(r.tree, "Application Data")->size, MiB);
    EXPECT_EQ(measure_path(t.path("root/deeper")).size, 2 * MiB);
    for (auto suffix : {"", "/", "/."}) {
        const std::string path = t.path("root/$RECYCLE.BIN") + native_separators(suffix);
        auto direct = scan_ok(path);
        EXPECT_EQ(direct.tree.size, MiB) << path;
        EXPECT_EQ(direct.tree.name, "$RECYCLE.BIN") << path;
    }
    EXPECT_EQ(measure_path(t.path("root/Application Data")).size, MiB);
}

TEST(ScanDirectory, SparseFilesCountTheRoomTheyTake) {
    TempTree t;
    // The two lengths lie on either side of the 256 MiB from which Windows asks for the room
    // taken.
    t.sparse("root/sparse300.bin", 300 * MiB);
    t.sparse("root/sparse200.bin", 200 * MiB);
    const std::uint64_t on_disk = on_disk_size(t.path("root/sparse300.bin"));
#ifdef _WIN32
    // Windows asks for the room a file takes from 256 MiB on; below, its length counts.
    const std::uint64_t counted200 = 200 * MiB;
#else
    // Linux reads the room every file takes with its length, and counts the smaller.
    const std::uint64_t counted200 =
        std::min(200 * MiB, on_disk_size(t.path("root/sparse200.bin")));
#endif

    auto r = scan_ok(t.path("root"));
    EXPECT_EQ(r.tree.size, counted200 + on_disk);
    EXPECT_EQ(measure_path(t.path("root/sparse300.bin")).size, on_disk);
    EXPECT_EQ(measure_path(t.path("root/sparse200.bin")).size, counted200);
    // Wine reports a sparse file's full length as the room it takes.
    if (on_disk >= 300 * MiB) GTEST_SKIP() << "the file system did not keep the file sparse";
}

TEST(ScanDirectory, EqualSizesKeepListingOrder) {
    TempTree t;
    for (auto name : {"c.bin", "a.bin", "e.bin", "b.bin", "d.bin"})
        t.sized("root/" + std::string(name), MiB);
    t.sized("root/big.bin", 2 * MiB);
    // directory_iterator promises no particular order, so the expected order is read from the
    // folder itself instead of being written down here.
    std::vector<std::string> listed;
    for (const auto& e : std::filesystem::directory_iterator(testing::fs_path(t.path("root"))))
        if (const auto name = testing::utf8_path(e.path().filename()); name != "big.bin")
            listed.push_back(name);

    auto r = scan_ok(t.path("root"));
    ASSERT_EQ(r.tree.children.size(), 6u);
    EXPECT_EQ(r.tree.children[0].name, "big.bin");
    // Index 0 belongs to big.bin, the only larger file, so the equal ones start one place later.
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(r.tree.children[i + 1].name, listed[i]);
}

TEST(DominantCategory, MostBytesWinsEarlierOnTiesOtherWhenEmpty) {
    struct Case {
        std::array<std::uint64_t, 8> bytes;
        FileCategory expected;
    };
    // Places in the array follow the order of the categories: 0 is video, 1 audio, 2 image, 5
    // archive and 7 other. On a tie the lower place wins, so 7 and 7 at places 2 and 3 give image.
    // All zeros must give other, although a plain search for the first maximum would stop at
    // video.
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
    t.sized("root/music/a.flac", 3 * MiB);
    t.sized("root/music/cover.jpg", MiB);
    auto r = scan_ok(t.path("root"));
    ASSERT_EQ(r.tree.children.size(), 1u);
    // 3 MiB of audio outweigh 1 MiB of image, so the folder takes the category of the larger
    // share, not of the larger number of files.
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
    // The list has all eight categories even when nothing was found, so callers can index it by
    // category.
    ASSERT_EQ(empty.categories.size(), 8u);
    for (const auto& c : empty.categories) EXPECT_EQ(c.bytes, 0u);

    auto file = scan_ok(t.file("song.mp3", 1234));
    EXPECT_FALSE(file.tree.is_dir);
    EXPECT_EQ(file.tree.file_count, 1u);
    // A file given as the root is reported in full, though 1,234 bytes would be too few for it to
    // be kept as a child.
    EXPECT_EQ(file.tree.size, 1234u);
    EXPECT_EQ(file.tree.category, FileCategory::audio);
    EXPECT_EQ(file.categories[1].count, 1u);
    EXPECT_EQ(file.categories[1].bytes, 1234u);

    auto missing = scan_directory(t.path("nope"));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "Path does not exist: " + t.path("nope"));

    // A dangling link exists as an entry but names nothing when followed.
    t.symlink("dangling", t.path("nowhere"));
    auto dangling = scan_directory(t.path("dangling"));
    ASSERT_FALSE(dangling.has_value());
    // The message names the link as it was given, not the target that is gone.
    EXPECT_EQ(dangling.error(), "Path does not exist: " + t.path("dangling"));
}

// The path is built with an explicit length of 11, one NUL and ten characters, because a string
// made from the bare literal would end at the NUL and be empty.
TEST(ScanDirectory, APathHoldingANulNamesNothing) {
    TempTree t;
    t.sized("root/big.bin", MiB);
    // Cut at the NUL, the path would name the folder "root".
    const std::string path = t.path("root") + std::string("\0/elsewhere", 11);
    auto r = scan_directory(path);
    ASSERT_FALSE(r.has_value());
    // std::string compares by length, so this also checks that the message carries the whole path,
    // NUL included.
    EXPECT_EQ(r.error(), "Path does not exist: " + path);
    EXPECT_EQ(measure_path(path).size, 0u);
}

TEST(ScanDirectory, PathsJoinTheParentsPath) {
    TempTree t;
    t.sized("root/sub/big.bin", MiB);
    // The trailing separator must neither empty the root's name nor be doubled in the children's
    // paths.
    auto r = scan_ok(t.path("root") + testing::separator);
    ASSERT_EQ(r.tree.children.size(), 1u);
    EXPECT_EQ(r.tree.name, "root");
    EXPECT_EQ(r.tree.children[0].path, t.path("root/sub"));
    EXPECT_EQ(r.tree.children[0].children[0].path, t.path("root/sub/big.bin"));

    // Trailing "." components name the same folder; the root keeps the path as it was given.
    for (auto suffix : {"/.", "/./", "//.", "/./."}) {
        const std::string path = t.path("root") + native_separators(suffix);
        auto dotted = scan_ok(path);
        EXPECT_EQ(dotted.tree.name, "root") << path;
        EXPECT_EQ(dotted.tree.path, path);
    }
}

#ifdef _WIN32
// Paths past MAX_PATH are reached through the `\\?\` prefix where the core needs it.
TEST(ScanDirectory, PathsPastTheOldLengthLimitAreWalked) {
    TempTree t;
    std::string rel = "root";
    t.dir(rel);
    // Each level adds 26 characters, or 27 from number 10 on, so twenty levels add 530, well past
    // a MAX_PATH of 260. CreateDirectoryW makes only the last folder of a path, hence one call for
    // each level.
    for (int i = 0; i < 20; ++i) {
        rel += "/folder-with-a-long-name-" + std::to_string(i);
        const std::wstring level = L"\\\\?\\" + testing::wide(t.path(rel));
        ASSERT_TRUE(::CreateDirectoryW(level.c_str(), nullptr)) << i;
    }
    const std::wstring deep = L"\\\\?\\" + testing::wide(t.path(rel));
    // A share mode of 0 keeps others from opening the file while this handle is open, so it is
    // closed before the scan.
    HANDLE h = ::CreateFileW((deep + L"\\bottom.mp4").c_str(), GENERIC_WRITE, 0, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const std::string data(70'000, 'x');
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr));
    ::CloseHandle(h);
    // Guards the test itself: with a shorter path it would pass without trying the limit.
    ASSERT_GT(t.path(rel).size(), std::size_t{MAX_PATH});

    auto r = scan_ok(t.path("root"));
    EXPECT_EQ(r.tree.size, 70'000u);
    EXPECT_EQ(r.tree.file_count, 1u);
    EXPECT_EQ(r.categories[0].bytes, 70'000u);
    // Here the starting path is already too long and comes without the prefix, unlike the scan
    // above, which starts from the root and grows past the limit on its way.
    EXPECT_EQ(measure_path(t.path(rel)).size, 70'000u);
    auto bottom = scan_ok(t.path(rel + "/bottom.mp4"));
    EXPECT_EQ(bottom.tree.size, 70'000u);
    // The reported path must be the caller's own, with no prefix left in it.
    EXPECT_EQ(bottom.tree.path, t.path(rel + "/bottom.mp4"));

    // The tree is removed through the prefix too.
    std::error_code ec;
    // Passing ec keeps a failed removal from throwing out of the test.
    std::filesystem::remove_all(std::filesystem::path(L"\\\\?\\" + testing::wide(t.path("root"))),
                                ec);
}
#endif

}  // namespace
}  // namespace quillbay
