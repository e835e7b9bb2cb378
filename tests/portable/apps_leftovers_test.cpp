// An application's leftovers: search terms, the places searched, the removal safety rule and the
// detail that puts them together, over fixture homes.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/apps/application_detail.hpp"
#include "core/apps/removal_rule.hpp"
#include "core/apps/search_terms.hpp"
#include "core/apps/uninstall_application.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/resolved_path.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

AppInfo app_named(std::string name, std::string path = "") {
    AppInfo a;
    a.name = std::move(name);
    a.path = std::move(path);
    return a;
}

TEST(SearchTerms, FromNameAndProgramFolder) {
    const std::vector<std::string> roots = {"/opt", "/home/u/Applications"};
    struct Case {
        AppInfo app;
        std::vector<std::string> terms;
    };
    const Case cases[] = {
        {app_named("Example Tool (x64) 2.1"), {"example tool", "example tool (x64) 2.1"}},
        {app_named("Nova"), {"nova"}},
        {app_named("  Nova  "), {"nova"}},
        {app_named("7-Zip"), {"7-zip"}},  // the cut before the digit leaves nothing
        {app_named("Ink"), {}},
        {app_named("Ink", "/opt/Example Suite/bin"), {"example suite"}},
        {app_named("Ink", "/opt/Vendor/Tool/bin"), {"vendor"}},
        {app_named("Ink", "/opt"), {}},  // the root itself has no component below it
        {app_named("Ink", "/optional/Vendor"), {}},
        {app_named("Ink", "/home/u/Applications/Ink Pro.AppImage"), {"ink pro.appimage"}},
        {app_named("ÉDITEUR"), {"éditeur"}},
        {app_named("Nova", "/opt/nova"), {"nova"}},  // no repeats
    };
    for (const auto& c : cases)
        EXPECT_EQ(search_terms(c.app, roots), c.terms) << c.app.name << " at " << c.app.path;
}

TEST(SearchTerms, MatchAnywhereInTheLowerCaseName) {
    EXPECT_TRUE(name_matches_terms("nova_setup.log", {"nova"}));
    EXPECT_TRUE(name_matches_terms("nova", {"nova"}));
    EXPECT_FALSE(name_matches_terms("nov", {"nova"}));
    EXPECT_FALSE(name_matches_terms("anything", {}));
}

TEST(RemovalRule, OnResolvedPaths) {
    RemovalFolders f;
    f.protected_folders = {"/usr", "/etc", "/lib64"};
    f.allowed = {"/home/u/.config", "/home/u", "/tmp", "/home/u/.local/opt", "/usr/local"};
    f.shared = {"/home/u/.config/autostart", "/var/lib"};
    f.personal = {"/home/u/Videos", "/home/u/Documents"};
    using enum RemovalVerdict;
    struct Case {
        std::optional<std::string> resolved;
        RemovalVerdict verdict;
    };
    const Case cases[] = {
        {std::nullopt, outside},
        {"/home/u/.config/nova", removable},
        {"/home/u/.local/share", removable},
        {"/tmp/x", removable},
        {"/home/u/.config/autostart/nova.desktop", removable},
        // The folders every application shares, and what holds one, are nobody's leftovers.
        {"/home/u/.config", shared_folder},
        {"/home/u/.local/opt", shared_folder},
        {"/home/u/.local", shared_folder},
        {"/home/u/.config/autostart", shared_folder},
        {"/tmp", shared_folder},
        {"/var", shared_folder},
        // The user's own folders, whatever an application is called, and what holds one.
        {"/home/u/Videos", personal_folder},
        {"/home/u/Documents/", personal_folder},
        {"/home/u", personal_folder},
        {"/home/u/Video", removable},
        {"/home/user2/x", outside},
        {"/home/u2", outside},
        {"/usr/local/x", outside},  // below an allowed folder, but the system's own
        {"/lib64/x", outside},
        {"/lib64x/y", outside},
    };
    for (const auto& c : cases)
        EXPECT_EQ(removal_verdict(c.resolved, f), c.verdict) << c.resolved.value_or("-");
}

class FixtureHome : public ::testing::Test {
  protected:
    FixtureHome() {
        where_.home = home_;
        for (auto [rel, kind] : std::vector<std::pair<std::string, std::string>>{
                 {".config", "Settings"},
                 {".local/share", "Local data"},
                 {".local/opt", "Local install"},
                 {".cache", "Cache"},
                 {"tmp", "Temporary files"},
                 {"var-lib", "Shared data"},
                 {"", "Profile folder"},
                 {".local/share/applications", "Menu entry"},
                 {".config/autostart", "Autostart entry"}})
            where_.leftover_places.push_back(
                {tree_.path(rel.empty() ? "home" : "home/" + rel), kind});
        // The fixture's temporary and shared folders live in the home too, so the places and the
        // allowed folders are all the test's own.
        where_.leftover_places[4].path = tree_.path("tmp");
        where_.leftover_places[5].path = tree_.path("var-lib");
        where_.removal_folders = {tree_.path("home/.config"), tree_.path("home/.local/share"),
                                  tree_.path("home/.cache"), tree_.path("tmp"), home_};
        where_.program_root_candidates = {tree_.path("opt"), tree_.path("home/.local/opt"),
                                          tree_.path("home/Applications")};
        where_.packages = {tree_.path("no-status"), tree_.path("no-info"), tree_.path("no-apps")};
        where_.personal_folders = {tree_.path("home/Videos"), tree_.path("home/Documents"),
                                   tree_.path("home/Pictures")};
    }
    testing::TempTree tree_;
    std::string home_ = tree_.dir("home");
    // The trash's refusals read the home and the trash from the environment: the fixture's own.
    testing::ScopedEnv home_env_{"HOME", home_};
    testing::ScopedEnv data_env_{"XDG_DATA_HOME", tree_.path("data")};
    platform::AppLocations where_;
};

TEST_F(FixtureHome, LeftoversAreMatchedSizedSortedAndChecked) {
    tree_.file("home/.config/Nova/settings.json", 300);
    tree_.file("home/nova_setup.log", 50);
    tree_.file("home/.cache/NOVA-cache/blob", 2000);
    tree_.file("home/.local/share/applications/nova.desktop", 20);
    tree_.file("var-lib/nova/state", 700);
    tree_.file("home/.config/other/x", 999);
    tree_.file("outside/secret", 4000);
    const auto link = tree_.symlink("home/.config/nova-link", tree_.path("outside"));
#ifdef _WIN32
    // A Windows link's own length is what the system reports for the reparse point itself.
    const auto link_length = platform::path_metadata(link, false)->length;
#else
    const auto link_length = tree_.path("outside").size();
#endif
    auto related = find_leftovers({"nova"}, where_.leftover_places, removal_folders(where_));

    std::vector<std::string> rows;
    for (const auto& r : related)
        rows.push_back(r.path.substr(tree_.root().size()) + "|" + r.kind + "|" +
                       std::to_string(r.size) + "|" + (r.removable ? "yes" : "no"));
    using testing::native_separators;
    std::vector<std::string> expected = {
        native_separators("/home/.cache/NOVA-cache|Cache|2000|yes"),
        native_separators("/var-lib/nova|Shared data|700|no"),
        native_separators("/home/.config/Nova|Settings|300|yes"),
        native_separators("/home/nova_setup.log|Profile folder|50|yes"),
        native_separators("/home/.local/share/applications/nova.desktop|Menu entry|20|yes"),
    };
    // A link counts its own length, takes its place by it, and leads out of the allowed folders.
    const std::uint64_t sizes[] = {2000, 700, 300, 50, 20};
    const auto before = std::count_if(std::begin(sizes), std::end(sizes),
                                      [&](std::uint64_t s) { return s > link_length; });
    expected.insert(expected.begin() + before,
                    native_separators("/home/.config/nova-link|Settings|") +
                        std::to_string(link_length) + "|no");
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(find_leftovers({}, where_.leftover_places, removal_folders(where_)).empty());
}

TEST_F(FixtureHome, SameEntryFromTwoPlacesListedOnce) {
    tree_.file("home/.config/nova/a", 10);
    where_.leftover_places.push_back(where_.leftover_places[0]);
    auto related = find_leftovers({"nova"}, where_.leftover_places, removal_folders(where_));
    ASSERT_EQ(related.size(), 1u);
    EXPECT_EQ(related[0].kind, "Settings");
}

TEST_F(FixtureHome, DetailOfAProgramFolderApplication) {
#ifdef _WIN32
    // A Windows program is a file named *.exe.
    tree_.file("opt/Nova/bin/nova.exe", 1000);
#else
    tree_.file("opt/Nova/bin/nova", 1000);
    std::filesystem::permissions(tree_.path("opt/Nova/bin/nova"),
                                 std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
#endif
    tree_.file("home/.config/nova/a", 10);
    tree_.file("home/Nova Notes.txt", 5);
    tree_.file("var-lib/nova/state", 100);

    auto detail = application_detail(tree_.path("opt/Nova"), where_);
    ASSERT_TRUE(detail) << detail.error();
    EXPECT_EQ(detail->app.name, "Nova");
    ASSERT_EQ(detail->related.size(), 3u);
    // Entries that cannot be removed still count in the footprint.
    EXPECT_FALSE(detail->related[0].removable);
    EXPECT_EQ(detail->total_size, 1000u + 100 + 10 + 5);

    JsonWriter w;
    write_json(w, detail->related[2]);
    EXPECT_EQ(w.str(), R"({"path":)" + nlohmann::json(tree_.path("home/Nova Notes.txt")).dump() +
                           R"(,"kind":"Profile folder","size":5,"file_count":1,"removable":true,)"
                           R"("ticked":true,"note":"","frees":5})");

    EXPECT_EQ(application_detail(tree_.path("opt/Gone"), where_).error(),
              "That application is no longer installed.");
    // An empty key names no application, though the folder-only application has no bundle id.
    EXPECT_EQ(application_detail("", where_).error(), "That application is no longer installed.");
}

// Applications named like a shared or personal folder: the folder is not offered, and an
// uninstall naming it anyway is refused before anything moves.
TEST_F(FixtureHome, TheUsersOwnAndSharedFoldersAreNobodysLeftovers) {
    tree_.file("home/Videos/holiday.mp4", 5000);
    tree_.file("home/Documents/thesis.pdf", 4000);
    tree_.file("home/.config/video-tool/settings", 30);
    tree_.file("home/.config/configurator/settings", 20);
    tree_.file("home/.local/share/locale-tool/data", 10);
    tree_.dir("home/.config/autostart");

    std::vector<std::string> offered;
    for (const auto& r : find_leftovers({"video", "config", "local", "document", "autostart"},
                                        where_.leftover_places, removal_folders(where_)))
        offered.push_back(r.path.substr(tree_.root().size()) + (r.removable ? "" : " (kept)"));
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{
                           testing::native_separators("/home/.config/configurator"),
                           testing::native_separators("/home/.config/video-tool"),
                           testing::native_separators("/home/.local/share/locale-tool"),
                       }));

    tree_.file("home/.cache/video-tool/blob", 1);
    for (const std::string rel : {"home/Videos", "home/Documents", "home/.config", "home/.local",
                                  "home/.config/autostart", "home/.local/share", "home/.cache"}) {
        const std::string target = tree_.path(rel);
        auto refused =
            uninstall_application("", {tree_.path("home/.cache/video-tool"), target}, where_);
        ASSERT_FALSE(refused.has_value()) << rel;
        EXPECT_TRUE(refused.error().starts_with("Refusing to remove " + target + ": it is"))
            << refused.error();
        EXPECT_TRUE(std::filesystem::exists(testing::fs_path(tree_.path("home/.cache/video-tool"))))
            << rel;
    }
    EXPECT_TRUE(std::filesystem::exists(testing::fs_path(tree_.path("home/Videos/holiday.mp4"))));
}

// An application installed in a folder that is also a leftover place is found there by its own
// name; it goes with the application, never again as something it left behind.
TEST_F(FixtureHome, TheApplicationsOwnFolderIsNotItsLeftover) {
#ifdef _WIN32
    tree_.file("home/.local/opt/Nova/nova.exe", 1000);
#else
    tree_.file("home/.local/opt/Nova/nova", 1000);
    std::filesystem::permissions(tree_.path("home/.local/opt/Nova/nova"),
                                 std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
#endif
    tree_.file("home/.local/opt/nova-plugins/p", 7);
    tree_.file("home/.config/nova/a", 10);

    auto detail = application_detail(tree_.path("home/.local/opt/Nova"), where_);
    ASSERT_TRUE(detail) << detail.error();
    std::vector<std::string> related;
    for (const auto& r : detail->related) related.push_back(r.path);
    EXPECT_EQ(related, (std::vector<std::string>{tree_.path("home/.config/nova"),
                                                 tree_.path("home/.local/opt/nova-plugins")}));
    EXPECT_EQ(detail->total_size, 1000u + 10 + 7);
}

TEST(FindApplication, ByPathOrBundleIdFirstMatchWins) {
    std::vector<AppInfo> apps = {app_named("A", "/opt/a"), app_named("B"), app_named("C")};
    apps[1].bundle_id = "org.example.B";
    apps[2].bundle_id = "c";
    EXPECT_EQ(find_application(apps, "/opt/a")->name, "A");
    EXPECT_EQ(find_application(apps, "org.example.B")->name, "B");
    // An empty key finds the first application whose path or bundle id is empty.
    EXPECT_EQ(find_application(apps, "")->name, "A");
    EXPECT_FALSE(find_application(apps, "/opt/A"));
}

TEST_F(FixtureHome, RemovalRuleOnDisk) {
    tree_.file("home/.config/nova/a", 1);
    tree_.file("outside/x", 1);
    tree_.symlink("home/.config/out-link", tree_.path("outside"));
    // The target first: Windows makes a link to a folder only when the folder is there.
    tree_.dir("home/.cache/nova");
    tree_.symlink("home/.config/in-link", tree_.path("home/.cache/nova"));
    tree_.dir("opt/Tool");
    tree_.dir("home/.local/share");
    auto f = removal_folders(where_);
    EXPECT_TRUE(is_removable(tree_.path("home/.config/nova"), f));
    EXPECT_TRUE(is_removable(tree_.path("home/.config/in-link"), f));
    EXPECT_FALSE(is_removable(tree_.path("home/.config/out-link"), f));
    EXPECT_FALSE(is_removable(tree_.path("home/.config/out-link/x"), f));
    EXPECT_FALSE(is_removable(home_, f));
    EXPECT_FALSE(is_removable(tree_.path("home/.config"), f));
    EXPECT_FALSE(is_removable(tree_.path("home/.local"), f));
    EXPECT_FALSE(is_removable(tree_.path("home/.config/.."), f));
    EXPECT_TRUE(is_removable(tree_.path("opt/Tool"), f));
    EXPECT_FALSE(is_removable(tree_.path("opt"), f));
    EXPECT_FALSE(is_removable(tree_.path("home/.config/missing"), f));
    EXPECT_FALSE(is_removable("", f));

    // A home at the root allows nothing: the system is not "below the home folder".
#ifdef _WIN32
    where_.removal_folders = {"C:\\"};
#else
    where_.removal_folders = {"/"};
#endif
    where_.program_root_candidates.clear();
    EXPECT_TRUE(removal_folders(where_).allowed.empty());
}

}  // namespace
}  // namespace quillbay
