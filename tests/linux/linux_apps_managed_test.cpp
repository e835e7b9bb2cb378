// Applications a package manager installed and hand-installed ones, over fixture homes and
// system folders of the test's own: each kind's detail finds what it left by every name it goes
// by, never its own folder, never what the package manager owns; data of applications that are
// gone is found only on certain evidence. And the helper that asks another program a question.

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/apps/application_detail.hpp"
#include "core/apps/left_behind.hpp"
#include "core/apps/list_applications.hpp"
#include "core/apps/removal_rule.hpp"
#include "core/platform/linux/program_output.hpp"
#include "tests/linux/linux_app_fixtures.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

using testing::write_text_file;

// A home and a small system of the test's own: the places the Linux layer uses, all inside it.
class ManagedHome : public ::testing::Test {
  protected:
    ManagedHome() {
        where_.home = home_;
        where_.packages = {tree_.path("dpkg/status"), tree_.path("dpkg/info"),
                           tree_.dir("usr/share/applications")};
        where_.packages.program_dirs = {tree_.dir("usr/bin")};
        where_.packaged.flatpak = {home("/.local/share/flatpak/app"),
                                   tree_.path("var/lib/flatpak/app")};
        where_.packaged.snap = tree_.path("snap");
        where_.program_root_candidates = {tree_.path("opt"), home("/.local/opt"),
                                          home("/Applications")};
        where_.leftover_places = {{home("/.config"), "Settings"},
                                  {home("/.local/share"), "Local data"},
                                  {home("/.local/opt"), "Local install"},
                                  {home("/.cache"), "Cache"},
                                  {home_, "Profile folder"},
                                  {home("/.local/share/applications"), "Menu entry"}};
        where_.removal_folders = {home("/.config"), home("/.local/share"), home("/.cache"), home_};
        where_.flatpak_data = home("/.var/app");
        where_.snap_data = home("/snap");
        where_.user_menu_entries = home("/.local/share/applications");
        where_.user_autostart = home("/.config/autostart");
        where_.user_icons = home("/.local/share/icons");
        where_.menu_entry_dirs = {home("/.local/share/applications"),
                                  where_.packages.applications_dir};
        where_.data_places = {{home("/.config"), "Settings"},
                              {home("/.local/share"), "Local data"},
                              {home("/.cache"), "Cache"}};
        where_.managed_folders = {home("/.local/share/flatpak"), tree_.path("var/lib/flatpak"),
                                  tree_.path("snap")};
        where_.flatpak_installations_config = tree_.path("etc/flatpak/installations.d");
    }

    std::string home(const std::string& rel) const { return home_ + rel; }

    // "kind|path below the home|removable" for each leftover of the application with this key.
    std::vector<std::string> leftovers(const std::string& key) {
        auto detail = application_detail(key, where_);
        EXPECT_TRUE(detail) << detail.error();
        std::vector<std::string> rows;
        if (!detail) return rows;
        for (const auto& r : detail->related)
            rows.push_back(r.kind + "|" + relative(r.path) + "|" + (r.removable ? "yes" : "no"));
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    std::string relative(const std::string& path) const {
        return path.starts_with(home_) ? "~" + path.substr(home_.size()) : path;
    }

    testing::TempTree tree_;
    std::string home_ = tree_.dir("home");
    platform::AppLocations where_;
};

TEST_F(ManagedHome, FlatpakAppWithItsDataFolderAndNamedLeftovers) {
    const std::string app =
        testing::make_flatpak(tree_, "home/.local/share/flatpak/app", "org.gimp.GIMP",
                              "GNU Image Manipulation Program", "gimp-2.10", 4000);
    tree_.file("home/.var/app/org.gimp.GIMP/config/GIMP/2.10/gimprc", 300);
    tree_.file("home/.config/GIMP/2.10/sessionrc", 20);
    tree_.file("home/.cache/gimp-2.10/thumbs", 10);
    tree_.file("home/.config/unrelated/x", 10);

    auto list = list_applications(where_);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].path, app);
    EXPECT_FALSE(list[0].system);
    // Metadata, menu entry, program, and Flatpak's two links, each one entry of its own.
    EXPECT_EQ(list[0].file_count, 5u);

    EXPECT_EQ(leftovers(app), (std::vector<std::string>{"Cache|~/.cache/gimp-2.10|yes",
                                                        "Flatpak data|~/.var/app/org.gimp.GIMP|yes",
                                                        "Settings|~/.config/GIMP|yes"}));
    auto detail = application_detail("org.gimp.GIMP", where_);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->remove_with);
    EXPECT_EQ(detail->remove_with->command, "flatpak uninstall --user org.gimp.GIMP");
    EXPECT_EQ(detail->remove_with->appstream_id, "org.gimp.GIMP");

    // What Flatpak deployed never goes, though it lies in the user's data folder.
    auto removal = removal_folders(where_);
    EXPECT_FALSE(is_removable(app, removal));
    EXPECT_FALSE(is_removable(home("/.local/share/flatpak"), removal));
    EXPECT_TRUE(is_removable(home("/.var/app/org.gimp.GIMP"), removal));
}

TEST_F(ManagedHome, BrokenFlatpakMetadataListsNothing) {
    // Metadata naming another application, a link, a pipe, too large, or missing altogether.
    testing::make_flatpak(tree_, "var/lib/flatpak/app", "org.example.Good", "Good", "good", 10);
    const std::string base = "var/lib/flatpak/app/";
    const std::string active = "/x86_64/stable/0123abcd/metadata";
    testing::make_flatpak(tree_, "var/lib/flatpak/app", "org.example.Other", "Other", "o", 10);
    write_text_file(tree_.path(base + "org.example.Other" + active),
                    "[Application]\nname=org.evil\n");
    testing::make_flatpak(tree_, "var/lib/flatpak/app", "org.example.Linked", "Linked", "l", 10);
    std::filesystem::remove(tree_.path(base + "org.example.Linked" + active));
    tree_.symlink(base + "org.example.Linked" + active,
                  tree_.path(base + "org.example.Good" + active));
    testing::make_flatpak(tree_, "var/lib/flatpak/app", "org.example.Piped", "Piped", "p", 10);
    std::filesystem::remove(tree_.path(base + "org.example.Piped" + active));
    ASSERT_EQ(::mkfifo(tree_.path(base + "org.example.Piped" + active).c_str(), 0644), 0);
    testing::make_flatpak(tree_, "var/lib/flatpak/app", "org.example.Huge", "Huge", "h", 10);
    write_text_file(tree_.path(base + "org.example.Huge" + active),
                    "[Application]\nname=org.example.Huge\n#" + std::string(2u << 20, 'x') + "\n");
    tree_.dir(base + "org.example.Bare/current");

    auto list = list_applications(where_);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Good");
    EXPECT_EQ(list[0].origin.per_user, false);
}

TEST_F(ManagedHome, SnapWithItsDataFolder) {
    const std::string snap = testing::make_snap(
        tree_, "snap", "firefox", "name: firefox\nversion: \"128.0\"\n", "Firefox", 5000);
    testing::make_snap(tree_, "snap", "gnome-42", "name: gnome-42\ntype: base\n", "", 10);
    tree_.file("home/snap/firefox/common/cache", 700);
    tree_.file("home/.config/firefox-notes/x", 5);

    auto list = list_applications(where_);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Firefox");
    EXPECT_EQ(list[0].version, "128.0");
    EXPECT_FALSE(list[0].system);
    EXPECT_EQ(leftovers(snap), (std::vector<std::string>{"Settings|~/.config/firefox-notes|yes",
                                                         "Snap data|~/snap/firefox|yes"}));
    EXPECT_EQ(application_detail(snap, where_)->remove_with->command, "sudo snap remove firefox");
}

TEST_F(ManagedHome, AppImageGoesByItsNameWithoutVersionAndArchitecture) {
    const std::string image = write_text_file(home("/Applications/Gizmo-2.3-x86_64.AppImage"),
                                              std::string(3000, 'x'), 0755);
    tree_.file("home/.config/Gizmo/settings.ini", 40);
    tree_.file("home/.cache/gizmo-updater/blob", 9);
    write_text_file(home("/.local/share/applications/appimagekit-gizmo.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Gizmo\nExec=" + image +
                        " %U\nIcon=appimagekit-gizmo\nX-AppImage-Version=2.3.1\n");
    tree_.file("home/.local/share/icons/hicolor/256x256/apps/appimagekit-gizmo.png", 64);

    auto detail = application_detail(image, where_);
    ASSERT_TRUE(detail) << detail.error();
    // Named and versioned as the menu entry its integrator wrote says.
    EXPECT_EQ(detail->app.name, "Gizmo");
    EXPECT_EQ(detail->app.version, "2.3.1");
    EXPECT_EQ(detail->remove_with, std::nullopt);
    EXPECT_EQ(leftovers(image),
              (std::vector<std::string>{
                  "Cache|~/.cache/gizmo-updater|yes",
                  "Icon|~/.local/share/icons/hicolor/256x256/apps/appimagekit-gizmo.png|yes",
                  "Menu entry|~/.local/share/applications/appimagekit-gizmo.desktop|yes",
                  "Settings|~/.config/Gizmo|yes"}));
}

// A folder app in ~/.local/opt: its menu entry and icon are its leftovers; the folder itself,
// which the "Local install" place lists too, is not.
TEST_F(ManagedHome, FolderAppsMenuEntryAndIconButNeverItself) {
    tree_.file("home/.local/opt/SomeTool/share/data.bin", 5000);
    write_text_file(home("/.local/opt/SomeTool/bin/sometool"), "#!/bin/sh\n", 0755);
    write_text_file(home("/.local/share/applications/sometool.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Some Tool\nExec=\"" +
                        home("/.local/opt/SomeTool/bin/sometool") + "\" %F\nIcon=sometool\n");
    write_text_file(home("/.config/autostart/tray.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Tray\nExec=" +
                        home("/.local/opt/SomeTool/bin/sometool") + " --tray\n");
    tree_.file("home/.local/share/icons/hicolor/48x48/apps/sometool.png", 100);
    tree_.file("home/.local/share/icons/hicolor/scalable/apps/sometool.svg", 50);
    tree_.file("home/.config/sometool/config", 30);
    // Another application's entry, and an entry that is a link: neither is SomeTool's.
    write_text_file(home("/.local/share/applications/other.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Other\nExec=/opt/other/run\n");
    write_text_file(tree_.path("elsewhere/linked.desktop"),
                    "[Desktop Entry]\nType=Application\nName=L\nExec=" +
                        home("/.local/opt/SomeTool/bin/sometool") + "\n");
    tree_.symlink("home/.local/share/applications/linked.desktop",
                  tree_.path("elsewhere/linked.desktop"));

    const std::string app = home("/.local/opt/SomeTool");
    auto detail = application_detail(app, where_);
    ASSERT_TRUE(detail) << detail.error();
    EXPECT_EQ(leftovers(app),
              (std::vector<std::string>{
                  "Autostart entry|~/.config/autostart/tray.desktop|yes",
                  "Icon|~/.local/share/icons/hicolor/48x48/apps/sometool.png|yes",
                  "Icon|~/.local/share/icons/hicolor/scalable/apps/sometool.svg|yes",
                  "Menu entry|~/.local/share/applications/sometool.desktop|yes",
                  "Settings|~/.config/sometool|yes"}));
    // The footprint counts the folder once.
    std::uint64_t related = 0;
    for (const auto& r : detail->related) related += r.size;
    EXPECT_EQ(detail->total_size, detail->app.size + related);
    EXPECT_LT(related, detail->app.size);
}

TEST_F(ManagedHome, PackageAppsLeftoversByPackageProgramAndWindowClass) {
    const std::string apps = where_.packages.applications_dir;
    const std::string bin = where_.packages.program_dirs[0];
    write_text_file(bin + "/chromium", "x", 0755);
    write_text_file(where_.packages.info_dir + "/chromium.list",
                    bin + "/chromium\n" + apps + "/chromium.desktop\n");
    write_text_file(apps + "/chromium.desktop",
                    "[Desktop Entry]\nType=Application\nName=Chromium Web Browser\nExec=" + bin +
                        "/chromium %U\n");
    write_text_file(where_.packages.status_file,
                    "Package: chromium\nStatus: install ok installed\nPriority: optional\n"
                    "Version: 120\nInstalled-Size: 1000\n");
    tree_.file("home/.config/chromium/Default/Preferences", 684);
    tree_.file("home/.cache/chromium/Default/Cache", 1200);

    auto list = list_applications(where_);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(list[0].system);
    EXPECT_EQ(list[0].file_count, 2u);  // the program and the menu entry its list names
    EXPECT_TRUE(list[0].modified.has_value());
    EXPECT_EQ(leftovers("chromium"), (std::vector<std::string>{"Cache|~/.cache/chromium|yes",
                                                               "Settings|~/.config/chromium|yes"}));
    EXPECT_EQ(application_detail("chromium", where_)->remove_with->command,
              "sudo apt remove chromium");
}

TEST_F(ManagedHome, DataLeftBehindByApplicationsThatAreGone) {
    testing::make_flatpak(tree_, "home/.local/share/flatpak/app", "org.example.Kept", "Kept",
                          "kept", 1);
    testing::make_snap(tree_, "snap", "kept", "name: kept\n", "Kept", 1);
    tree_.file("home/.var/app/org.example.Kept/data/x", 1);
    tree_.file("home/.var/app/org.example.Gone/data/x", 3000);
    tree_.file("home/snap/kept/common/x", 1);
    tree_.file("home/snap/gone/common/x", 2000);
    write_text_file(where_.packages.status_file,
                    "Package: editor\nStatus: install ok installed\n\n"
                    "Package: oldtool\nStatus: deinstall ok config-files\nVersion: 1\n\n");
    write_text_file(where_.packages.info_dir + "/oldtool.list",
                    "/etc/xdg/autostart/org.old.Tool.desktop\n");
    tree_.file("home/.config/oldtool/rc", 100);
    tree_.file("home/.local/share/org.old.Tool/db", 50);
    tree_.file("home/.cache/oldtool/c", 10);
    tree_.file("home/.config/editor/rc", 10);
    tree_.file("outside/x", 10);
    tree_.symlink("home/.cache/oldtool-link", tree_.path("outside"));

    auto items = left_behind(where_);
    std::vector<std::string> rows;
    for (const auto& i : items)
        rows.push_back(i.kind + "|" + relative(i.path) + "|" + i.origin + "|" +
                       std::to_string(i.size) + "|" + (i.removable ? "yes" : "no"));
    EXPECT_EQ(rows,
              (std::vector<std::string>{
                  "Flatpak data|~/.var/app/org.example.Gone|Flatpak org.example.Gone|3000|yes",
                  "Snap data|~/snap/gone|Snap gone|2000|yes",
                  "Settings|~/.config/oldtool|Debian package oldtool|100|yes",
                  "Local data|~/.local/share/org.old.Tool|Debian package oldtool|50|yes",
                  "Cache|~/.cache/oldtool|Debian package oldtool|10|yes"}));
    EXPECT_EQ(items[0].file_count, 1u);
    EXPECT_TRUE(items[0].modified.has_value());

    // A Flatpak installation configured elsewhere could hold the "gone" app: no Flatpak claims.
    tree_.file("etc/flatpak/installations.d/extra.conf", 10);
    for (const auto& i : left_behind(where_)) EXPECT_NE(i.kind, "Flatpak data") << i.path;
    // Once a menu entry goes by the removed package's id again, its folder is no longer claimed.
    write_text_file(home("/.local/share/applications/org.old.Tool.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Old\n");
    for (const auto& i : left_behind(where_))
        EXPECT_NE(relative(i.path), "~/.local/share/org.old.Tool");
}

// A removed package's name proves nothing about a folder that is the user's own or one that every
// application shares: such a folder is never listed, whichever way it is reached.
TEST_F(ManagedHome, DataLeftBehindNeverNamesTheUsersOwnOrSharedFolders) {
    write_text_file(where_.packages.status_file,
                    "Package: notes\nStatus: deinstall ok config-files\nVersion: 1\n\n"
                    "Package: photos\nStatus: deinstall ok config-files\nVersion: 1\n\n"
                    "Package: music\nStatus: deinstall ok config-files\nVersion: 1\n\n"
                    "Package: backup\nStatus: deinstall ok config-files\nVersion: 1\n\n"
                    "Package: oldtool\nStatus: deinstall ok config-files\nVersion: 1\n\n");
    // The user keeps notes in ~/.local/share/notes, and photos somewhere the cache links to.
    tree_.file("home/.local/share/notes/today.txt", 10);
    tree_.file("home/Pictures/a.jpg", 10);
    tree_.dir("home/.cache");
    tree_.symlink("home/.cache/photos", home("/Pictures"));
    // A removed package's folder that holds the user's music folder.
    tree_.file("home/.config/music/Library/song.ogg", 10);
    // A removed package's folder that holds a place every application shares.
    tree_.file("home/.config/backup/shared/x", 10);
    tree_.file("home/.config/oldtool/rc", 100);
    where_.personal_folders = {home("/.local/share/notes"), home("/Pictures"),
                               home("/.config/music/Library")};
    where_.leftover_places.push_back({home("/.config/backup/shared"), "Shared"});

    std::vector<std::string> rows;
    for (const auto& i : left_behind(where_)) rows.push_back(relative(i.path));
    EXPECT_EQ(rows, std::vector<std::string>{"~/.config/oldtool"});
}

TEST(ProgramOutput, AnswersFailuresAndTimeLimits) {
    using namespace std::chrono_literals;
    EXPECT_EQ(platform::program_output({"printf", "a\\nb"}, 5s, 100), "a\nb");
    EXPECT_EQ(platform::program_output({"printf", "abcdef"}, 5s, 3), "abc");
    EXPECT_EQ(platform::program_output({"false"}, 5s, 100), std::nullopt);
    EXPECT_EQ(platform::program_output({"/no/such/program"}, 5s, 100), std::nullopt);
    EXPECT_EQ(platform::program_output({}, 5s, 100), std::nullopt);
    // Stopped at its time limit, with what it started.
    EXPECT_EQ(platform::program_output({"sleep", "30"}, 100ms, 100), std::nullopt);
    // What it leaves running holds no pipe the answer waits for.
    EXPECT_EQ(platform::program_output({"sh", "-c", "sleep 3 & echo done"}, 5s, 100), "done\n");
}

// The software manager as the desktop names it, through the real command in a program of its own
// whose desktop folders are the test's: the default handler of appstream: addresses, by name.
TEST(SoftwareManagerCommand, TheDesktopsDefaultHandlerWhenInstalled) {
    testing::TempTree tree;
    const std::string apps = tree.dir("share/applications");
    write_text_file(
        tree.path("config/mimeapps.list"),
        "[Default Applications]\nx-scheme-handler/appstream=org.example.Store.desktop\n");
    auto call = [&](const std::string& command, const std::string& args) {
        return testing::run_program(
            {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "HOME=" + tree.dir("home"),
             "XDG_CONFIG_HOME=" + tree.path("config"),
             "XDG_DATA_HOME=" + tree.path("home/.local/share"),
             "XDG_DATA_DIRS=" + tree.path("share"), QUILLBAY_BIN, "call", command, args});
    };
    // Named, but not installed: no button leads nowhere.
    auto stale = call("software_manager", "{}");
    EXPECT_EQ(stale.exit_code, 0) << stale.err;
    EXPECT_EQ(stale.out, "null\n");
    auto none = call("open_software_manager", R"({"id":"org.example.App"})");
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_EQ(none.err, "No software manager is installed.\n");

    write_text_file(apps + "/org.example.Store.desktop",
                    "[Desktop Entry]\nType=Application\nName=Store\nExec=true %u\n"
                    "MimeType=x-scheme-handler/appstream;\n");
    auto named = call("software_manager", "{}");
    EXPECT_EQ(named.exit_code, 0) << named.err;
    EXPECT_EQ(named.out, R"({"id":"org.example.Store.desktop","name":"Store"})"
                         "\n");
    // Only an application id ever reaches the address; nothing is started for anything else.
    for (const char* id : {"", "../x", "-x", "a b", "x;y"}) {
        auto refused = call("open_software_manager", nlohmann::json{{"id", id}}.dump());
        EXPECT_EQ(refused.exit_code, 1) << id;
        EXPECT_EQ(refused.err, std::string("Not an application id: ") + id + "\n");
    }
}

}  // namespace
}  // namespace quillbay
