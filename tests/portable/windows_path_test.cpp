// Windows path text rules and entry kinds, in both builds: slashes, the kind of a path, the long
// form and back, the last component, links from attributes and reparse tags, file times.

#include <string>

#include <gtest/gtest.h>

#include "core/paths/windows_path.hpp"
#include "core/platform/windows_entry_kind.hpp"
#include "core/text/utf16.hpp"

namespace quillbay {
namespace {

// A run of separators shrinks to one, except the pair that opens a network path. A trailing
// separator is kept, so "a/b/" still ends in one.
TEST(WindowsPath, SeparatorsAreBackslashesAndRunsCollapseButTheUncMarkStays) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"C:/Users/ann\\Documents", "C:\\Users\\ann\\Documents"},
        {"C:\\\\a//b", "C:\\a\\b"},
        {"//server/share/dir", "\\\\server\\share\\dir"},
        {"\\\\server\\\\share", "\\\\server\\share"},
        {"a/b/", "a\\b\\"},
        {"\\\\?\\C:\\a\\\\b", "\\\\?\\C:\\a\\\\b"},  // the long form is taken as written
    };
    for (const auto& c : cases) EXPECT_EQ(windows_separators(c.in), c.out) << c.in;
}

TEST(WindowsPath, KindOfAPath) {
    struct Case {
        std::string path;
        WindowsPathKind kind;
    };
    // A drive letter makes a path absolute only when a separator follows the colon; "C:" and "C:x"
    // depend on the drive's current directory. The device forms also begin with two backslashes,
    // so they must be told apart from unc.
    const Case cases[] = {
        {"C:\\x", WindowsPathKind::drive_absolute},
        {"c:/x", WindowsPathKind::drive_absolute},
        {"C:", WindowsPathKind::drive_relative},
        {"C:x", WindowsPathKind::drive_relative},
        {"\\x", WindowsPathKind::rooted},
        {"\\\\srv\\share", WindowsPathKind::unc},
        {"//srv/share", WindowsPathKind::unc},
        {"\\\\?\\C:\\x", WindowsPathKind::device},
        {"\\\\.\\PhysicalDrive0", WindowsPathKind::device},
        {"x\\y", WindowsPathKind::relative},
        {"", WindowsPathKind::relative},
    };
    for (const auto& c : cases) EXPECT_EQ(windows_path_kind(c.path), c.kind) << c.path;
}

TEST(WindowsPath, Utf16LengthCountsSurrogatePairsAsTwo) {
    EXPECT_EQ(utf16_length("abc"), 3u);
    // Units are counted, not bytes: these five UTF-8 bytes make 3 units.
    EXPECT_EQ(utf16_length("\xC3\xA9t\xC3\xA9"), 3u);  // été
    EXPECT_EQ(utf16_length("\xE6\x97\xA5"), 1u);       // 日
    // The literal is split because an "a" directly after \x81 would be read as one more hex digit.
    EXPECT_EQ(utf16_length("\xF0\x9F\x93\x81"
                           "a"),
              3u);  // a folder emoji and "a"
}

TEST(WindowsPath, CallPathKeepsShortPathsPlainAndDriveRoots) {
    // To Windows a bare "C:" means the drive's current directory, so the root needs its backslash.
    EXPECT_EQ(windows_call_path("C:"), "C:\\");
    EXPECT_EQ(windows_call_path("C:/"), "C:\\");
    EXPECT_EQ(windows_call_path("d:/data/./x"), "d:\\data\\.\\x");  // the system resolves it
    EXPECT_EQ(windows_call_path("//srv/share/a"), "\\\\srv\\share\\a");
    EXPECT_EQ(windows_call_path("\\\\?\\C:\\x"), "\\\\?\\C:\\x");
}

TEST(WindowsPath, LongPathsTakeTheLongFormWithDotsResolved) {
    const std::string name(100, 'n');
    const std::string deep = name + "\\" + name + "\\" + name;  // 302 units
    EXPECT_EQ(windows_call_path("C:/" + deep), "\\\\?\\C:\\" + deep);
    // Behind the "\\?\" prefix Windows no longer resolves dots or converts slashes, so both must
    // be done beforehand: "x/.." cancels out and the trailing "." goes.
    EXPECT_EQ(windows_call_path("C:/x/../" + deep + "/./"), "\\\\?\\C:\\" + deep);
    EXPECT_EQ(windows_call_path("C:\\..\\..\\" + deep), "\\\\?\\C:\\" + deep);
    EXPECT_EQ(windows_call_path("//srv/share/" + deep), "\\\\?\\UNC\\srv\\share\\" + deep);
    // ".." never climbs above the share.
    EXPECT_EQ(windows_call_path("//srv/share/../" + deep), "\\\\?\\UNC\\srv\\share\\" + deep);
    // Relative paths have no long form: the Win32 layer makes them absolute first.
    EXPECT_EQ(windows_call_path(deep), deep);
    // Just under the limit stays plain; at it, long.
    const std::string under = "C:\\" + std::string(long_path_from - 4, 'a');
    // With the 3 units of "C:\" this path has 3 + long_path_from - 4 = long_path_from - 1 units,
    // so the added "b" below reaches the limit exactly.
    EXPECT_EQ(windows_call_path(under), under);
    EXPECT_EQ(windows_call_path(under + "b"), "\\\\?\\" + under + "b");
}

TEST(WindowsPath, PlainFormOfLongPaths) {
    struct Case {
        std::string in, out;
    };
    // A volume name stripped of its prefix would read as a relative path, so it comes back
    // unchanged.
    const Case cases[] = {
        {"\\\\?\\C:\\Users\\ann", "C:\\Users\\ann"},
        {"\\\\?\\C:\\", "C:\\"},
        {"\\\\?\\UNC\\srv\\share\\x", "\\\\srv\\share\\x"},
        {"\\\\?\\Volume{0a1b}\\x", "\\\\?\\Volume{0a1b}\\x"},  // no plain form
        {"C:\\x", "C:\\x"},
    };
    for (const auto& c : cases) EXPECT_EQ(windows_plain_path(c.in), c.out) << c.in;
}

TEST(WindowsPath, LastComponentLeavesRootsAndDotsAside) {
    struct Case {
        std::string path, last;
    };
    // Server and share together form the root of a network path, so only what follows them counts
    // as a component. Trailing separators and "." are passed over, while a final ".." gives an
    // empty result.
    const Case cases[] = {
        {"C:\\Users\\ann", "ann"},
        {"C:/Users/ann/", "ann"},
        {"C:\\Users\\ann\\.\\", "ann"},
        {"C:\\", ""},
        {"C:", ""},
        {"C:/", ""},
        {"C:notes.txt", "notes.txt"},
        {"\\\\srv\\share", ""},
        {"\\\\srv\\share\\", ""},
        {"//srv/share/dir", "dir"},
        {"\\\\?\\C:\\", ""},
        {"\\\\?\\C:\\x\\y", "y"},
        {"\\\\?\\UNC\\srv\\share", ""},
        {"\\\\?\\UNC\\srv\\share\\f", "f"},
        {"\\\\?\\Volume{0a1b}\\", ""},
        {"a\\..", ""},
        {"name", "name"},
        {"\\", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(windows_last_component(c.path), c.last) << c.path;
}

TEST(WindowsEntryKind, NameSurrogateReparsePointsAreLinksOthersReadAsWhatTheyAre) {
    using platform::EntryKind;
    struct Case {
        std::uint32_t attributes, tag;
        EntryKind kind;
        const char* what;
    };
    // Attribute bit 0x400 marks a reparse point, and without it the tag is ignored, as the last
    // case shows. With it, tag bit 0x20000000 makes the entry a link: it is set in 0xA000000C and
    // 0xA0000003 but clear in 0x9000001A and 0x80000013. A tag of 0 also counts as a link.
    const Case cases[] = {
        {0x10, 0, EntryKind::folder, "folder"},
        {0x20, 0, EntryKind::file, "archive file"},
        {0x80, 0, EntryKind::file, "normal file"},
        {0x16, 0, EntryKind::folder, "hidden system folder"},
        {0x410, 0xA000000C, EntryKind::link, "symbolic link to a folder"},
        {0x420, 0xA000000C, EntryKind::link, "symbolic link to a file"},
        {0x410, 0xA0000003, EntryKind::link, "junction or mount point"},
        {0x410, 0x9000001A, EntryKind::folder, "cloud placeholder folder"},
        {0x420, 0x80000013, EntryKind::file, "deduplicated file"},
        {0x410, 0, EntryKind::link, "reparse point whose tag the system does not name"},
        {0x10, 0xA000000C, EntryKind::folder, "a tag without the reparse attribute"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::windows_entry_kind(c.attributes, c.tag), c.kind) << c.what;
}

TEST(WindowsEntryKind, FileTimesBecomeUnixSecondsRoundedDown) {
    // File times count 100-nanosecond ticks from 1601, and this value is the start of 1970.
    // 15,000,000 ticks later is 1.5 seconds, read as 1; one tick earlier must give -1, where
    // division that truncates toward zero would give 0.
    EXPECT_EQ(platform::windows_time_to_unix(116444736000000000ULL), 0);
    EXPECT_EQ(platform::windows_time_to_unix(116444736000000000ULL + 15'000'000), 1);
    EXPECT_EQ(platform::windows_time_to_unix(116444736000000000ULL - 1), -1);
    EXPECT_EQ(platform::windows_time_to_unix(0), -11644473600LL);
}

}  // namespace
}  // namespace quillbay
