// Which browser shows the page as an app window on Windows, in which user data folder, and with
// which arguments.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_mode_browser.hpp"

namespace quillbay {
namespace {

// Raw places as the system might report them: a quoted path, a path with blanks around it, empty
// entries and a folder ending in a backslash. The candidates expected below have lost the quotes
// and blanks, skip the empty entries and do not double the backslash.
const BrowserPlaces kPlaces = {
    {"\"C:\\Edge\\msedge.exe\"", "", " C:\\Chrome\\chrome.exe ", ""},
    "C:\\Program Files",
    "C:\\Program Files (x86)",
    "C:\\Users\\Ann\\AppData\\Local\\",
};

// The two browsers search the Program Files folders in opposite order: Edge tries the x86 folder
// first, Chrome the plain one. The user's own folder comes last for both.
TEST(AppModeBrowser, LooksInAppPathsThenTheUsualFoldersEdgeFirst) {
    const std::vector<std::string> expected = {
        "C:\\Edge\\msedge.exe",
        "C:\\Chrome\\chrome.exe",
        "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe",
        "C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe",
        "C:\\Users\\Ann\\AppData\\Local\\Microsoft\\Edge\\Application\\msedge.exe",
        "C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe",
        "C:\\Program Files (x86)\\Google\\Chrome\\Application\\chrome.exe",
        "C:\\Users\\Ann\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe",
    };
    EXPECT_EQ(browser_candidates(kPlaces), expected);

    // A folder the system did not report makes no candidate (never a path from the working folder).
    BrowserPlaces bare;
    // With one folder known, each browser gets exactly one candidate.
    bare.program_files = "D:\\Apps";
    EXPECT_EQ(browser_candidates(bare),
              (std::vector<std::string>{"D:\\Apps\\Microsoft\\Edge\\Application\\msedge.exe",
                                        "D:\\Apps\\Google\\Chrome\\Application\\chrome.exe"}));
}

TEST(AppModeBrowser, PicksTheFirstExistingProgramAtAnAbsolutePath) {
    struct Case {
        const char* what;
        std::vector<std::string> candidates;
        // Stands in for the disk, so the cases run the same on any system. The relative names are
        // listed here as existing, which shows that they are passed over for their form and not
        // because they are missing.
        std::set<std::string> existing;
        std::optional<std::string> picked;
    };
    const Case cases[] = {
        {"first wins", {"C:\\a.exe", "C:\\b.exe"}, {"C:\\a.exe", "C:\\b.exe"}, "C:\\a.exe"},
        {"missing ones are passed over", {"C:\\a.exe", "C:\\b.exe"}, {"C:\\b.exe"}, "C:\\b.exe"},
        {"a relative path is never taken",
         {"msedge.exe", "C:\\b.exe"},
         {"msedge.exe", "C:\\b.exe"},
         "C:\\b.exe"},
        {"a UNC path is absolute",
         {"\\\\server\\share\\chrome.exe"},
         {"\\\\server\\share\\chrome.exe"},
         "\\\\server\\share\\chrome.exe"},
        {"a drive-relative path is not", {"C:msedge.exe"}, {"C:msedge.exe"}, std::nullopt},
        {"none", {"C:\\a.exe"}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto exists = [&](const std::string& p) { return c.existing.contains(p); };
        EXPECT_EQ(pick_browser(c.candidates, exists), c.picked) << c.what;
    }
}

// Each running window needs a folder of its own, so the choice moves on past those in use and ends
// with no folder once all the names are taken.
TEST(AppModeBrowser, TakesTheFirstUserDataFolderNoRunningWindowHolds) {
    const std::string base = "C:\\Users\\Ann\\AppData\\Local\\Quillbay";
    std::set<std::string> held;
    // Holds the set by reference, so folders added later count in the next call.
    auto in_use = [&](const std::string& f) { return held.contains(f); };
    EXPECT_EQ(pick_profile_folder(base, in_use), base + "\\Browser window");
    held.insert(base + "\\Browser window");
    // Numbering starts at 2, since the folder without a number is the first.
    EXPECT_EQ(pick_profile_folder(base, in_use), base + "\\Browser window 2");
    // With 2 to 8 added to the unnumbered one, eight folders are held and no ninth is offered.
    for (int i = 2; i <= 8; ++i) held.insert(base + "\\Browser window " + std::to_string(i));
    EXPECT_EQ(pick_profile_folder(base, in_use), std::nullopt);
    // A relative base is refused even though nothing is in use.
    EXPECT_EQ(pick_profile_folder("Quillbay", [](const std::string&) { return false; }),
              std::nullopt);
}

TEST(AppModeBrowser, OpensThePageAsAnAppWindowOfTheProgramsSize) {
    // Left at its defaults, which are where the expected 1280,820 comes from; changing the default
    // size changes this test.
    WindowConfig window;
    // Each element is one whole argument, so the blank in "Browser window" stands without quotes
    // here. The token travels after the "#", a part of the address that browsers do not send to
    // the server.
    EXPECT_EQ(app_window_arguments("C:\\E\\msedge.exe", "http://127.0.0.1:5/#token=ab",
                                   "C:\\L\\Quillbay\\Browser window", window),
              (std::vector<std::string>{"C:\\E\\msedge.exe", "--app=http://127.0.0.1:5/#token=ab",
                                        "--user-data-dir=C:\\L\\Quillbay\\Browser window",
                                        "--window-size=1280,820", "--no-first-run",
                                        "--no-default-browser-check"}));
}

}  // namespace
}  // namespace quillbay
