// The rules every walk shares, as plain functions over fake mount tables: which names are skipped
// on each system, what becomes of a folder on another file system, where a walk may start, and
// where below a root the mount points stand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/mount_table.hpp"
#include "core/walk/mount_rule.hpp"
#include "core/walk/mount_sites.hpp"
#include "core/walk/skip_rule.hpp"

namespace quillbay {
namespace {

using platform::MountPolicy;
using platform::MountTable;
using platform::PathStyle;

TEST(SkipRule, TheFourteenNamesOnWindowsNoneOnLinux) {
    struct Case {
        const char* name;
        bool on_windows;
    };
    const Case cases[] = {
        {"Templates", true},
        {"templates", true},
        {"COOKIES", true},
        {"Application Data", true},
        {"$Recycle.Bin", true},
        {"System Volume Information", true},
        {"$WINDOWS.~BT", true},
        {"Start Menu", true},
        {"recent", true},
        {"Templates2", false},
        {"my-templates", false},
        {"Template", false},
        {"\xC3\x84pplication Data", false},  // only ASCII letters fold
        {"templates\xFF", false},            // not text
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_skipped_entry_name(c.name, PathStyle::windows), c.on_windows) << c.name;
        EXPECT_FALSE(is_skipped_entry_name(c.name, PathStyle::posix)) << c.name;
    }
}

TEST(SkipRule, APathIsJudgedByItsLastComponentOnThisSystem) {
    const bool windows = platform::path_style() == PathStyle::windows;
    for (const char* path : {"Templates", "x/Templates", "x/Templates/", "x/Templates/."})
        EXPECT_EQ(is_skipped_name(path), windows) << path;
    for (const char* path : {"Templates/x", "/", ""}) EXPECT_FALSE(is_skipped_name(path)) << path;
}

MountTable table_of(std::vector<platform::MountPoint> points) {
    MountTable table;
    table.points = std::move(points);
    return table;
}

TEST(MountRule, AFolderOnAnotherFileSystemIsEnteredCountedOnceOrLeftOut) {
    const auto table = table_of({
        {"/", 1, MountPolicy::enter},
        {"/home", 2, MountPolicy::enter},
        {"/run", 3, MountPolicy::opaque},
        {"/proc", 4, MountPolicy::hidden},
        // Mounted again elsewhere with another policy: the later mount decides.
        {"/mnt/a", 5, MountPolicy::opaque},
        {"/mnt/b", 5, MountPolicy::enter},
    });
    struct Case {
        std::uint64_t parent;
        std::uint64_t device;
        MountVerdict verdict;
    };
    const Case cases[] = {
        {1, 1, MountVerdict::enter},         // the same file system
        {3, 3, MountVerdict::enter},         // inside a memory file system the walk started on
        {4, 4, MountVerdict::enter},         // inside /proc, where a walk for names may start
        {1, 2, MountVerdict::enter},         // another local disk
        {1, 3, MountVerdict::single_entry},  // a memory file system
        {2, 3, MountVerdict::single_entry},  //   whatever it is mounted in
        {1, 4, MountVerdict::leave_out},     // a kernel's virtual file system
        {1, 5, MountVerdict::enter},         // the last mount of the device
        {1, 99, MountVerdict::enter},        // not in the table: a subvolume of a disk
    };
    for (const auto& c : cases)
        EXPECT_EQ(mount_verdict(table, c.parent, c.device), c.verdict)
            << c.parent << " -> " << c.device;

    // With no table at all (Windows), every folder is walked.
    EXPECT_EQ(mount_verdict(MountTable{}, 1, 2), MountVerdict::enter);
}

TEST(MountRule, AWalkStartsAnywhereButOnAKernelsVirtualFileSystem) {
    const auto table = table_of({
        {"/", 1, MountPolicy::enter},
        {"/dev/shm", 3, MountPolicy::opaque},
        {"/proc", 4, MountPolicy::hidden},
    });
    EXPECT_TRUE(may_start_on(table, 1));
    EXPECT_TRUE(may_start_on(table, 3));  // the user chose it
    EXPECT_FALSE(may_start_on(table, 4));
    EXPECT_TRUE(may_start_on(table, 99));
}

// The names below `site` on the way to each mount point, "*" marking one, in a fixed order.
void describe(const MountSite* site, const std::vector<std::string>& names, std::string at,
              std::vector<std::string>& out) {
    if (!site) return;
    if (site->mount_point()) out.push_back(at + "*");
    for (const auto& name : names)
        describe(site->child(name), names, at.empty() ? name : at + "/" + name, out);
}

TEST(MountSites, TheMountPointsStrictlyBelowTheRootAsATreeOfNames) {
    const auto table = table_of({
        {"/", 1, MountPolicy::enter},
        {"/proc", 2, MountPolicy::hidden},
        {"/home", 3, MountPolicy::enter},
        {"/home/ann/net", 4, MountPolicy::opaque},
        {"/home/ann/net", 5, MountPolicy::enter},  // mounted over: still one place
        {"/home/annex", 6, MountPolicy::opaque},   // shares a prefix of text, not of names
        {"/media/a b", 7, MountPolicy::opaque},
    });
    const std::vector<std::string> names = {"proc", "home", "ann", "net", "annex", "media", "a b"};
    struct Case {
        const char* root;
        std::vector<std::string> sites;
    };
    const Case cases[] = {
        {"/", {"proc*", "home*", "home/ann/net*", "home/annex*", "media/a b*"}},
        {"/home", {"ann/net*", "annex*"}},
        {"/home/", {"ann/net*", "annex*"}},
        {"/home/ann", {"net*"}},
        // A walk started on a mount point walks it; nothing is mounted below these.
        {"/home/ann/net", {}},
        {"/home/an", {}},
        {"/proc", {}},
        {"/elsewhere", {}},
    };
    for (const auto& c : cases) {
        const auto sites = MountSites::below(table, c.root, PathStyle::posix);
        std::vector<std::string> got;
        describe(sites.top(), names, "", got);
        EXPECT_EQ(got, c.sites) << c.root;
        EXPECT_EQ(sites.top() == nullptr, c.sites.empty()) << c.root;
    }
}

TEST(MountSites, WindowsPathsTakeEitherSeparator) {
    const auto table = table_of({{"C:\\Data\\Mounted", 2, MountPolicy::opaque},
                                 {"C:/Data/Other/", 3, MountPolicy::opaque}});
    const auto sites = MountSites::below(table, "C:\\Data\\", PathStyle::windows);
    std::vector<std::string> got;
    describe(sites.top(), {"Mounted", "Other"}, "", got);
    EXPECT_EQ(got, (std::vector<std::string>{"Mounted*", "Other*"}));
    // A backslash is part of a name on Linux.
    EXPECT_EQ(MountSites::below(table, "C:\\Data", PathStyle::posix).top(), nullptr);
}

TEST(MountSites, AWalkThatCannotBePlacedTakesEveryFolderForAMountPoint) {
    const auto sites = MountSites::everywhere();
    ASSERT_NE(sites.top(), nullptr);
    const MountSite* deep = sites.top()->child("a")->child("b")->child("c");
    ASSERT_NE(deep, nullptr);
    EXPECT_TRUE(deep->mount_point());
}

}  // namespace
}  // namespace quillbay
