// Scanning on Linux: virtual file systems, names that would be drives or separators on Windows,
// and a chain of folders far deeper than any path.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/search/search_files.hpp"
#include "core/storage/measure_path.hpp"
#include "core/storage/scan_directory.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

using testing::TempTree;

TEST(ScanDirectory, VirtualFileSystemsAreNeverWalked) {
    // Neither the folder nor a single file or link on it.
    for (auto path : {"/proc", "/proc/cpuinfo", "/proc/self"}) {
        auto r = scan_directory(path);
        ASSERT_FALSE(r.has_value()) << path;
        EXPECT_EQ(r.error(), std::string("Failed to scan: ") + path);
    }
}

// A drive letter, a backslash or a share's leading pair are parts of ordinary names here: the
// scan and the search reach such names as they are and write "/" between them.
TEST(ScanDirectory, WindowsLookingNamesAreOrdinaryNamesHere) {
    TempTree t;
    const std::string drive = t.dir("C:");
    std::filesystem::create_directories(t.path("C:") + "/\\\\host");
    t.file("C:/back\\slash.bin", 70'000);
    auto scanned = scan_directory(drive);
    ASSERT_TRUE(scanned) << scanned.error();
    EXPECT_EQ(scanned->tree.name, "C:");
    ASSERT_EQ(scanned->tree.children.size(), 1u);
    EXPECT_EQ(scanned->tree.children[0].path, drive + "/back\\slash.bin");
    auto found = search_files("slash", drive);
    ASSERT_TRUE(found) << found.error();
    ASSERT_EQ(found->hits.size(), 1u);
    EXPECT_EQ(found->hits[0].path, drive + "/back\\slash.bin");
    auto share = search_files("host", drive);
    ASSERT_TRUE(share);
    ASSERT_EQ(share->hits.size(), 1u);
    EXPECT_EQ(share->hits[0].path, drive + "/\\\\host");

    // Missing names are missing, whatever they would mean on Windows.
    for (const std::string& missing :
         {t.path("Q:"), t.path("Q:\\x"), t.path("\\\\qb-host\\share")}) {
        auto r = scan_directory(missing);
        ASSERT_FALSE(r) << missing;
        EXPECT_EQ(r.error(), "Path does not exist: " + missing);
    }
}

TEST(MeasurePath, DeepChainOfFoldersDoesNotExhaustTheStack) {
    // A hundred thousand folders are made and removed far faster in memory than on a disk.
    std::error_code ec;
    TempTree t(std::filesystem::is_directory("/dev/shm", ec)
                   ? std::filesystem::path("/dev/shm")
                   : std::filesystem::temp_directory_path());
    constexpr int kDepth = 100'000;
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
    auto r = scan_directory(t.root());
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(r->tree.file_count, 1u);

    // Removal by full paths is too slow or fails this deep, so lift each level's child up
    // next to the chain's top and remove the emptied top.
    int root_fd = ::open(t.root().c_str(), O_RDONLY | O_DIRECTORY);
    for (;;) {
        int top = ::openat(root_fd, "d", O_RDONLY | O_DIRECTORY);
        ASSERT_GE(top, 0);
        ::unlinkat(top, "bottom.txt", 0);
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
