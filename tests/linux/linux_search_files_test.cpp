// Searching on Linux: names that are not UTF-8 or hold control characters, times set to the
// nanosecond, mount points below /dev, and chains of folders far deeper than any path.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/platform/filesystem.hpp"
#include "core/platform/mount_table.hpp"
#include "core/search/search_files.hpp"
#include "core/walk/mount_sites.hpp"
#include "tests/support/search_fixture.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::names_of;
using testing::search;
using testing::TempTree;

void set_mtime(const std::string& path, std::time_t seconds, long nanos, bool of_link = false) {
    timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, of_link ? AT_SYMLINK_NOFOLLOW : 0), 0)
        << std::strerror(errno);
}

TEST(SearchFiles, MatchesNamesAsTextWhateverTheirBytes) {
    TempTree t;
    t.file("\xC3\xA4pfel.txt", 1);  // äpfel.txt
    t.file("apfel.txt", 2);
    t.file(
        "bad\xFF"
        "name.txt",
        3);  // not valid UTF-8
    t.file("tab\tname.txt", 4);
    t.file("new\nline.txt", 5);

    struct Case {
        const char* query;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"\xC3\x84PFEL", {"\xC3\xA4pfel.txt"}},  // ÄPFEL finds äpfel
        {"APFEL", {"apfel.txt"}},
        {"\xEF\xBF\xBD", {"bad\xEF\xBF\xBDname.txt"}},  // U+FFFD stands for the bad byte
        {"\t", {"tab\tname.txt"}},
        {"\nline", {"new\nline.txt"}},
        {"name", {"tab\tname.txt", "bad\xEF\xBF\xBDname.txt"}},
    };
    for (const auto& c : cases) {
        auto r = search(c.query, t.root());
        EXPECT_EQ(names_of(r), c.names) << "query: " << c.query;
        EXPECT_EQ(r.scanned, c.names.size()) << "query: " << c.query;
    }
    // The hit is read from the name's real bytes and shown as text.
    auto r = search("bad", t.root());
    ASSERT_EQ(r.hits.size(), 1u);
    EXPECT_EQ(r.hits[0].path, t.path("bad\xEF\xBF\xBDname.txt"));
    EXPECT_EQ(r.hits[0].size, 3u);

    JsonWriter w;
    write_json(w, r);
    EXPECT_EQ(json::parse(w.str())["hits"][0]["name"], "bad\xEF\xBF\xBDname.txt");
}

TEST(SearchFiles, ModifiedIsTheTargetsTimeAndNullBefore1970) {
    TempTree t;
    auto old_file = t.file("old.txt", 1);
    auto new_file = t.file("new.txt", 1);
    set_mtime(old_file, -100, 0);
    set_mtime(new_file, 1000, 999'999'999);  // fractions are dropped
    auto to_old = t.symlink("link-old.txt", old_file);
    auto to_new = t.symlink("link-new.txt", new_file);
    set_mtime(to_new, 5000, 0, /*of_link=*/true);

    auto r = search(".txt", t.root());
    ASSERT_EQ(r.hits.size(), 4u);
    for (const auto& hit : r.hits) {
        const bool before_1970 = hit.name == "old.txt" || hit.name == "link-old.txt";
        EXPECT_EQ(hit.modified, before_1970 ? std::nullopt : std::optional<std::int64_t>(1000))
            << hit.name;
    }
    JsonWriter w;
    write_json(w, r);
    for (const auto& hit : json::parse(w.str())["hits"])
        EXPECT_EQ(hit["modified"].is_null(),
                  hit["name"] == "old.txt" || hit["name"] == "link-old.txt");
}

TEST(MountPoints, VirtualFileSystemsBelowTheRootAreHidden) {
    struct stat proc;
    if (::stat("/proc/self/mountinfo", &proc) != 0) GTEST_SKIP() << "no mount table here";
    const auto table = platform::MountTable::read();
    const auto below_root = MountSites::below(*table, "/", platform::PathStyle::posix);
    ASSERT_NE(below_root.top(), nullptr);
    const MountSite* site = below_root.top()->child("proc");
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(site->mount_point());
    EXPECT_EQ(table->policy_of(static_cast<std::uint64_t>(proc.st_dev)),
              platform::MountPolicy::hidden);
    // The root itself is never among them: a walk started on a mount walks it.
    const auto below_proc = MountSites::below(*table, "/proc", platform::PathStyle::posix);
    EXPECT_TRUE(below_proc.top() == nullptr || below_proc.top()->child("proc") == nullptr);
}

TEST(SearchFiles, MountPointsLeftUnenteredAreSingleEntries) {
    // /dev/shm is a memory file system mounted below /dev on most systems.
    struct stat dev, shm;
    if (::stat("/dev", &dev) != 0 || ::stat("/dev/shm", &shm) != 0 || dev.st_dev == shm.st_dev ||
        platform::MountTable::read()->policy_of(static_cast<std::uint64_t>(shm.st_dev)) !=
            platform::MountPolicy::opaque)
        GTEST_SKIP() << "no memory file system mounted on /dev/shm here";
    auto r = search("shm", "/dev");
    auto hit = std::ranges::find(r.hits, std::string("/dev/shm"), &SearchHit::path);
    ASSERT_NE(hit, r.hits.end());
    EXPECT_FALSE(hit->is_dir);
    EXPECT_EQ(hit->category, FileCategory::other);
    struct stat st;
    ASSERT_EQ(::lstat("/dev/shm", &st), 0);
    EXPECT_EQ(hit->size, static_cast<std::uint64_t>(st.st_size));
}

// Far deeper than the longest path the system opens in one piece: the walk reaches the file, and
// the answer holds its hit with the whole path.
TEST(SearchFiles, DepthCostsNoPathLength) {
    TempTree t;
    constexpr int kDepth = 2'600;
    int fd = ::open(t.root().c_str(), O_RDONLY | O_DIRECTORY);
    std::vector<int> chain{fd};
    for (int i = 0; i < kDepth; ++i) {
        ASSERT_EQ(::mkdirat(chain.back(), "dd", 0755), 0);
        chain.push_back(::openat(chain.back(), "dd", O_RDONLY | O_DIRECTORY));
        ASSERT_GE(chain.back(), 0);
    }
    int file = ::openat(chain.back(), "needle.txt", O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "found", 5), 5);
    ::close(file);
    std::string expected = t.root();
    for (int i = 0; i < kDepth; ++i) expected += "/dd";
    expected += "/needle.txt";
    ASSERT_GT(expected.size(), std::size_t{PATH_MAX});

    std::vector<std::string> walked;
    EXPECT_TRUE(walk_for_matches(t.root(), "needle", {}, [&](FolderMatches&& m) {
        for (const auto& hit : m.hits) walked.push_back(hit.path);
    }));
    EXPECT_EQ(walked, std::vector<std::string>{expected});

    auto r = search("needle", t.root());
    EXPECT_EQ(r.scanned, 1u);
    EXPECT_FALSE(r.truncated);
    ASSERT_EQ(r.hits.size(), 1u);
    EXPECT_EQ(r.hits[0].path, expected);
    EXPECT_EQ(r.hits[0].name, "needle.txt");
    EXPECT_EQ(r.hits[0].size, 5u);

    // Taken down from the bottom: the tree is too deep to remove by its paths.
    ::unlinkat(chain.back(), "needle.txt", 0);
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
        ::close(chain[i]);
        ::unlinkat(chain[i - 1], "dd", AT_REMOVEDIR);
    }
    ::close(chain[0]);
}

// A folder is opened relative to its parent and never through a link on the way: a link put in
// place of a folder of the walk leads nowhere.
TEST(FolderOpening, NoLinkIsFollowedBelowAnOpenFolder) {
    TempTree t;
    t.sparse("real/inner/x.txt", 0);
    t.sparse("target/inner/y.txt", 0);
    t.symlink("real/swapped", t.path("target"));
    auto root = platform::Folder::open(t.root());
    ASSERT_TRUE(root.has_value());
    EXPECT_TRUE(root->open_below("real/inner").has_value());
    EXPECT_FALSE(root->open_below("real/swapped/inner").has_value());
    EXPECT_FALSE(root->open_below("real/swapped").has_value());
    EXPECT_FALSE(root->open_below("../" + fs::path(t.root()).filename().string()).has_value());
}

}  // namespace
}  // namespace quillbay
