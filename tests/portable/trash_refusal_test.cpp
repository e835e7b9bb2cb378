// The refusals of the move to the trash are plain rules over paths, so both path styles are
// checked on every system.

#include <gtest/gtest.h>

#include "core/storage/trash_refusal.hpp"

namespace quillbay {
namespace {

using platform::PathStyle;
using platform::TrashPlaces;

// One path and the answer wanted for it. Both strings are literals, so a table of these can be
// walked without owning anything, and a null `expected` is a case of its own that must be told
// apart before the text is used.
struct Case {
    const char* real_path;
    const char* expected;  // the refusal, with {} for the path given; nullptr when it may move
};

// Fills the first "{}" of `pattern` with `given`, so "{} is already in the Trash" and "/x" give
// "/x is already in the Trash". `pattern` must not be null, since a std::string is built from it.
std::string expected_text(const char* pattern, std::string_view given) {
    std::string text(pattern);
    // A pattern without "{}" comes back unchanged, which the refusals of an empty path rely on.
    // The search is over before `given` goes in, so braces in a path, as in a volume name, are
    // never taken for the placeholder.
    if (auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, given);
    return text;
}

// Runs one case with the same text as the path given and the real path, so these tables judge the
// rules alone and not how a refusal words a path that was reached by another name.
void check(const Case& c, const std::optional<std::string>& home, const TrashPlaces& places) {
    auto refused = trash_refusal(c.real_path, c.real_path, home, places);
    // The null case has to branch off here, because `expected_text` cannot take a null pattern.
    if (c.expected == nullptr) {
        EXPECT_EQ(refused, std::nullopt) << c.real_path;
    } else {
        // An empty result compares unequal to any text, so a missing refusal fails the case
        // instead of being dereferenced.
        EXPECT_EQ(refused, expected_text(c.expected, c.real_path)) << c.real_path;
    }
}

// Some paths break several rules at once, and the wording fixes which one answers: "/" also holds
// the home and the trash yet is called the root, and "/home" holds both yet is refused for the
// home. "/home/annex" shows that whole components are compared, not leading text.
TEST(TrashRefusal, PosixRootHomeAndTrashes) {
    // The home trash, the folder name looked for on other volumes, and the user's own folder
    // inside a shared ".Trash".
    const TrashPlaces places{"/home/ann/.local/share/Trash", ".Trash-1000", "1000"};
    const std::optional<std::string> home = "/home/ann";
    const Case cases[] = {
        {"/", "Refusing to move {} to the Trash: it is the root folder."},
        {"/home", "Refusing to move {} to the Trash: it holds your home folder."},
        {"/home/ann", "Refusing to move {} to the Trash: it holds your home folder."},
        {"/home/ann/.local", "Refusing to move {} to the Trash: it holds the Trash."},
        {"/home/ann/notes.txt", nullptr},
        {"/home/annex", nullptr},
        {"/home/ann/.local/share/Trash/files/x", "{} is already in the Trash"},
        {"/media/usb/.Trash-1000", "Refusing to move {} to the Trash: it holds the Trash."},
        {"/media/usb/.Trash-1000/files/x", "{} is already in the Trash"},
        {"/media/usb/.Trash", "Refusing to move {} to the Trash: it holds the Trash."},
        {"/media/usb/.Trash/1000/files/x", "{} is already in the Trash"},
        {"/media/usb/.Trash/1001", nullptr},  // another user's: not this user's trash
        {"/media/usb/.Trash-1001", nullptr},
        {"/data/$Recycle.Bin", nullptr},  // only a name on this system
        {"/data/C:", nullptr},
    };
    for (const auto& c : cases) check(c, home, places);
}

// Letter case, either slash, a trailing separator and the "\\?\" prefix must not change the
// answer: "c:/users/ann/" is still the home. Unlike a shared ".Trash", every folder below
// "$Recycle.Bin" counts as inside the bin, whichever user it belongs to.
TEST(TrashRefusal, WindowsRootsHomeAndRecycleBins) {
    // With no home trash the first field is empty, and that must match nothing; otherwise an
    // ordinary file such as setup.exe would be refused.
    const TrashPlaces places{"", "$Recycle.Bin", "", PathStyle::windows};
    const std::optional<std::string> home = "C:\\Users\\Ann";
    const Case cases[] = {
        {"C:\\", "Refusing to move {} to the Recycle Bin: it is the root of a drive."},
        {"c:/", "Refusing to move {} to the Recycle Bin: it is the root of a drive."},
        {"D:", "Refusing to move {} to the Recycle Bin: it is the root of a drive."},
        {"\\\\?\\D:\\", "Refusing to move {} to the Recycle Bin: it is the root of a drive."},
        {"\\\\server\\share", "Refusing to move {} to the Recycle Bin: it is the root of a drive."},
        {"\\\\server\\share\\",
         "Refusing to move {} to the Recycle Bin: it is the root of a drive."},
        {"\\\\?\\UNC\\server\\share",
         "Refusing to move {} to the Recycle Bin: it is the root of a drive."},
        {"\\\\?\\Volume{7d2e6c41-0000-0000-0000-100000000000}\\",
         "Refusing to move {} to the Recycle Bin: it is the root of a drive."},
        {"\\\\server\\share\\report.docx", nullptr},
        {"C:\\Users", "Refusing to move {} to the Recycle Bin: it holds your home folder."},
        {"C:\\Users\\Ann", "Refusing to move {} to the Recycle Bin: it holds your home folder."},
        {"c:/users/ann/", "Refusing to move {} to the Recycle Bin: it holds your home folder."},
        {"\\\\?\\C:\\USERS", "Refusing to move {} to the Recycle Bin: it holds your home folder."},
        {"C:\\Users\\Ann\\Downloads\\setup.exe", nullptr},
        {"C:\\Users\\Anna", nullptr},
        {"C:\\$Recycle.Bin", "Refusing to move {} to the Recycle Bin: it holds the Recycle Bin."},
        {"d:\\$RECYCLE.BIN\\", "Refusing to move {} to the Recycle Bin: it holds the Recycle Bin."},
        {"C:\\$Recycle.Bin\\S-1-5-21-1-2-3-1001", "{} is already in the Recycle Bin"},
        {"E:/$recycle.bin/S-1-5-21-1-2-3-1001/$RABC123.txt", "{} is already in the Recycle Bin"},
        {"C:\\Data\\$Recycle.Bin.old", nullptr},
        {"C:\\Data\\.Trash-1000", nullptr},  // only a name on this system
    };
    for (const auto& c : cases) check(c, home, places);
}

TEST(TrashRefusal, WindowsHomeTrashWhereTheSystemHasOne) {
    // Under a compatibility layer the Recycle Bin can be a folder of the host, named here.
    const TrashPlaces places{"Z:\\home\\ann\\.local\\share\\Trash", "$Recycle.Bin", "",
                             PathStyle::windows};
    // None of these paths has a "$Recycle.Bin" component, so each refusal can come only from the
    // home trash named above. "Trashcan" merely begins like it and may move.
    const Case cases[] = {
        {"Z:\\home\\ann\\.local\\share",
         "Refusing to move {} to the Recycle Bin: it holds the Recycle Bin."},
        {"z:/home/ann/.local/share/Trash/files/a.txt", "{} is already in the Recycle Bin"},
        {"Z:\\home\\ann\\.local\\share\\Trashcan", nullptr},
    };
    // Without a home folder the rule about holding it has nothing to compare with and stays
    // silent.
    for (const auto& c : cases) check(c, std::nullopt, places);
}

// These refusals are decided from the spelling and the path style alone, with no home or trash
// places passed in. "/a/.." is therefore refused for its last component, not as the root it would
// lead to.
TEST(TrashRefusal, PathsThatNameNoEntry) {
    struct Named {
        const char* given;
        PathStyle style;
        // The style also picks the wording, "Trash" or "Recycle Bin", so the empty path appears
        // once for each.
        const char* expected;
    };
    const Named cases[] = {
        {"", PathStyle::posix, "Refusing to move an empty path to the Trash."},
        {"", PathStyle::windows, "Refusing to move an empty path to the Recycle Bin."},
        {"//", PathStyle::posix, "Refusing to move {} to the Trash: it is the root folder."},
        {"/a/..", PathStyle::posix,
         "Refusing to move {} to the Trash: it names a folder by \".\" or \"..\", not by its "
         "name."},
        {"C:\\", PathStyle::windows,
         "Refusing to move {} to the Recycle Bin: it is the root of a drive."},
        {"C:/", PathStyle::windows,
         "Refusing to move {} to the Recycle Bin: it is the root of a drive."},
        {"\\\\server\\share\\", PathStyle::windows,
         "Refusing to move {} to the Recycle Bin: it is the root of a drive."},
        {"C:\\Data\\.", PathStyle::windows,
         "Refusing to move {} to the Recycle Bin: it names a folder by \".\" or \"..\", not by "
         "its name."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unnamed_item_refusal(c.given, c.style), expected_text(c.expected, c.given))
            << c.given;
}

}  // namespace
}  // namespace quillbay
