// The trash's restore records and the names items take in the trash, from strings.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/platform/linux/texts/trash_info.hpp"

namespace quillbay::platform {
namespace {

TEST(TrashInfoText, RecordsTheEscapedPathAndTheLocalTime) {
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    EXPECT_EQ(trash_info_text("/home/ann/My Notes/50%.txt", when),
              "[Trash Info]\n"
              "Path=/home/ann/My%20Notes/50%25.txt\n"
              "DeletionDate=2024-03-07T09:05:03\n");
}

TEST(TrashInfoText, PathsKeepOnlyUnreservedBytesAndSlashes) {
    const std::pair<std::string, std::string> cases[] = {
        {"/a-b_c.d~e/F9", "/a-b_c.d~e/F9"},
        // Every other byte, line ends and names that are not UTF-8 included, so a record can
        // never hold a second line of its own making.
        {"/x\ny=1", "/x%0Ay%3D1"},
        {"/caf\xC3\xA9", "/caf%C3%A9"},
        {"/bad\xFFname", "/bad%FFname"},
        {"rel/a#b?c", "rel/a%23b%3Fc"},
    };
    for (const auto& [path, escaped] : cases) EXPECT_EQ(escaped_trash_path(path), escaped) << path;
}

TEST(TrashedName, CountsBeforeTheExtensionAndFitsTheRecordsName) {
    struct Case {
        std::string name;
        unsigned attempt;
        std::string trashed;
    };
    const std::string long_stem(300, 'a');
    const std::string fits(245, 'a');
    const Case cases[] = {
        {"photo.jpg", 1, "photo.jpg"},
        {"photo.jpg", 2, "photo.2.jpg"},
        {"nova", 3, "nova.3"},
        {".bashrc", 2, ".bashrc.2"},
        {"archive.tar.gz", 2, "archive.tar.2.gz"},
        {long_stem, 1, fits},
        {long_stem + ".txt", 12, std::string(245 - 3 - 4, 'a') + ".12.txt"},
        // Never half of a character: "é" is two bytes and would straddle the limit.
        {std::string(244, 'a') + "\xC3\xA9", 1, std::string(244, 'a')},
        // An extension too long to keep goes with the rest of the name.
        {"x." + std::string(250, 'e'), 2, ("x." + std::string(250, 'e')).substr(0, 243) + ".2"},
    };
    for (const auto& c : cases) {
        auto got = trashed_name(c.name, c.attempt);
        EXPECT_EQ(got, c.trashed) << c.name.substr(0, 20) << " #" << c.attempt;
        EXPECT_LE(got.size() + kTrashInfoSuffix.size(), kLongestName);
    }
}

TEST(TrashInfoText, PathsBelowTheVolumesTop) {
    EXPECT_EQ(path_below_top("/media/usb/docs/a.txt", "/media/usb"), "docs/a.txt");
    EXPECT_EQ(path_below_top("/srv/a", "/"), "srv/a");
}

TEST(TrashInfoText, ThePathIsReadBackOnlyFromItsGroup) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"[Trash Info]\nPath=/home/ann/My%20Notes/50%25.txt\nDeletionDate=2024-03-07T09:05:03\n",
         "/home/ann/My Notes/50%.txt"},
        {"[Trash Info]\r\nDeletionDate=x\r\nPath=rel/caf%C3%A9\r\n", "rel/caf\xC3\xA9"},
        // Another group's key is not the record's.
        {"[Other]\nPath=/etc/passwd\n[Trash Info]\nDeletionDate=x\n", std::nullopt},
        {"Path=/no/group\n", std::nullopt},
        {"[Trash Info]\nPath=\n", std::nullopt},
        // Broken escapes and a NUL written as one name nothing.
        {"[Trash Info]\nPath=/a%4\n", std::nullopt},
        {"[Trash Info]\nPath=/a%zz\n", std::nullopt},
        {"[Trash Info]\nPath=/a%00b\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [record, path] : cases) EXPECT_EQ(trash_info_path(record), path) << record;
    // What we write reads back the same, whatever bytes the name holds.
    const std::string odd = "/home/ann/x\ny=1 \xFF%";
    EXPECT_EQ(trash_info_path(trash_info_text(odd, std::tm{})), odd);
}

TEST(DirectorySizes, ReadsWellFormedLinesAndWritesThemBack) {
    const auto lines = read_directory_sizes(
        "4096 1700000000 photos\n"
        "12 -5 My%20Folder\r\n"
        "not a line\n"
        "12 34\n"
        "x 34 name\n"
        "7 8 a%2Fb\n"  // a name holding "/" names no item of files/
        "99 100 last");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size, 4096u);
    EXPECT_EQ(lines[0].record_modified, 1700000000);
    EXPECT_EQ(lines[0].name, "photos");
    EXPECT_EQ(lines[1].record_modified, -5);
    EXPECT_EQ(lines[1].name, "My Folder");
    EXPECT_EQ(lines[2].name, "last");
    EXPECT_EQ(directory_sizes_text(lines),
              "4096 1700000000 photos\n12 -5 My%20Folder\n99 100 last\n");
}

}  // namespace
}  // namespace quillbay::platform
