// Windows path text rules, in both builds: slashes, the kind of a path, the long form and back.

#include <string>

#include <gtest/gtest.h>

#include "core/paths/windows_path.hpp"

namespace quillbay {
namespace {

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
    EXPECT_EQ(utf16_length("\xC3\xA9t\xC3\xA9"), 3u);  // été
    EXPECT_EQ(utf16_length("\xE6\x97\xA5"), 1u);       // 日
    EXPECT_EQ(utf16_length("\xF0\x9F\x93\x81"
                           "a"),
              3u);  // a folder emoji and "a"
}

TEST(WindowsPath, CallPathKeepsShortPathsPlainAndDriveRoots) {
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
    EXPECT_EQ(windows_call_path("C:/x/../" + deep + "/./"), "\\\\?\\C:\\" + deep);
    EXPECT_EQ(windows_call_path("C:\\..\\..\\" + deep), "\\\\?\\C:\\" + deep);
    EXPECT_EQ(windows_call_path("//srv/share/" + deep), "\\\\?\\UNC\\srv\\share\\" + deep);
    // ".." never climbs above the share.
    EXPECT_EQ(windows_call_path("//srv/share/../" + deep), "\\\\?\\UNC\\srv\\share\\" + deep);
    // Relative paths have no long form: the Win32 layer makes them absolute first.
    EXPECT_EQ(windows_call_path(deep), deep);
    // Just under the limit stays plain; at it, long.
    const std::string under = "C:\\" + std::string(long_path_from - 4, 'a');
    EXPECT_EQ(windows_call_path(under), under);
    EXPECT_EQ(windows_call_path(under + "b"), "\\\\?\\" + under + "b");
}

TEST(WindowsPath, PlainFormOfLongPaths) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"\\\\?\\C:\\Users\\ann", "C:\\Users\\ann"},
        {"\\\\?\\C:\\", "C:\\"},
        {"\\\\?\\UNC\\srv\\share\\x", "\\\\srv\\share\\x"},
        {"\\\\?\\Volume{0a1b}\\x", "\\\\?\\Volume{0a1b}\\x"},  // no plain form
        {"C:\\x", "C:\\x"},
    };
    for (const auto& c : cases) EXPECT_EQ(windows_plain_path(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace quillbay
