// The rules for applications a package manager installed, on plain records: which are part of the
// system, what they are listed as, every name they go by, how the system's own tools remove them,
// the user's menu items that belong to a hand-installed one, and which data is left behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/apps/app_detail.hpp"
#include "core/apps/app_leftovers.hpp"
#include "core/apps/application_detail.hpp"
#include "core/apps/left_behind.hpp"
#include "core/apps/managed_catalogue.hpp"
#include "core/apps/search_terms.hpp"
#include "core/platform/filesystem.hpp"

namespace quillbay {
namespace {

using platform::PackageFacts;

// Builds an installed package record from the fields the rules look at. By default it is not
// essential and has size zero, so a test names just what matters to it.
PackageFacts package(std::string name, std::string priority, bool essential = false,
                     std::uint32_t kib = 0) {
    PackageFacts p;
    p.name = std::move(name);
    p.version = "1.0";
    p.state = "installed";
    p.priority = std::move(priority);
    p.essential = essential;
    p.installed_size_kib = kib;
    return p;
}

TEST(SystemPackages, EssentialOrRequiredOrImportantOnly) {
    // Either fact is enough: "base" is optional but essential, "libc" is required but not
    // essential. An empty priority, as in "local", does not make a package part of the system.
    const struct {
        PackageFacts p;
        bool system;
    } cases[] = {
        {package("coreutils", "required", true), true},
        {package("base", "optional", true), true},
        {package("libc", "required"), true},
        {package("vim-common", "important"), true},
        {package("vim", "optional"), false},
        {package("game", "extra"), false},
        {package("local", ""), false},
        {package("odd", "Important"), false},  // the database writes its words in lower case
    };
    for (const auto& c : cases) EXPECT_EQ(is_system_package(c.p), c.system) << c.p.name;
}

TEST(PackageApps, JudgedAndSizedByThePackageProvidingTheProgram) {
    platform::PackageApp vim;
    // The owner and the provider disagree on purpose: "important" against "optional", 245 KiB
    // against 3650. Each expectation below therefore shows which of the two records was used.
    vim.owner = package("vim-common", "important", false, 245);
    vim.entry = {"vim", "Vim", "vim", ""};
    vim.provider = package("vim", "optional", false, 3650);
    vim.file_count = 12;
    vim.installed = 1700000000;
    AppInfo app = app_from_package(vim);
    EXPECT_EQ(app.name, "Vim");
    EXPECT_EQ(app.bundle_id, "vim");
    EXPECT_EQ(app.path, "");
    // The package database counts in KiB and AppInfo in bytes: 3650 * 1024 = 3737600.
    EXPECT_EQ(app.size, 3650u * 1024);
    EXPECT_EQ(app.file_count, 12u);
    EXPECT_EQ(app.modified, 1700000000);
    EXPECT_FALSE(app.system);
    EXPECT_EQ(origin_text(app.origin), "Debian package vim");
    EXPECT_EQ(removal_command(app.origin), "sudo apt remove vim");
    // The menu entry is called plain "vim", so its AppStream id gets the ".desktop" suffix, by the
    // rule tested in AppStreamIds below.
    EXPECT_EQ(app.origin.appstream_id, "vim.desktop");

    // Without a provider the entry's own package decides.
    vim.provider.reset();
    app = app_from_package(vim);
    EXPECT_TRUE(app.system);
    EXPECT_EQ(app.size, 245u * 1024);
    EXPECT_EQ(origin_text(app.origin), "Debian package vim-common");

    // The whole text is compared, so the order of the members is part of the contract. The size is
    // 245 * 1024 = 250880, and bundle_id is still "vim" although the package is now vim-common.
    JsonWriter w;
    write_json(w, app);
    EXPECT_EQ(w.str(),
              R"({"name":"Vim","path":"","bundle_id":"vim","version":"1.0","size":250880,)"
              R"("file_count":12,"system":true,"modified":1700000000,"system_reason":"os",)"
              R"("source":"Debian package vim-common"})");
}

TEST(PackageApps, EveryNameTheyGoByBecomesATerm) {
    platform::PackageApp files;
    files.owner = package("nautilus", "optional");
    files.entry = {"org.gnome.Nautilus", "Files", "/usr/bin/nautilus", "org.gnome.Nautilus"};
    // Terms are in lower case and without repeats: the package name and the program
    // /usr/bin/nautilus both give "nautilus", and the identical first and last fields of the entry
    // give one term.
    EXPECT_EQ(search_terms(app_from_package(files), {}),
              (std::vector<std::string>{"files", "nautilus", "org.gnome.nautilus"}));

    platform::FlatpakApp gimp;
    // This installation lies below the home folder passed to app_from_flatpak, which is what puts
    // --user into the removal command.
    gimp.installation = "/home/u/.local/share/flatpak/app";
    gimp.id = "org.gimp.GIMP";
    gimp.path = gimp.installation + "/org.gimp.GIMP";
    gimp.command = "gimp-2.10";
    gimp.entry = {"org.gimp.GIMP", "GNU Image Manipulation Program", "", "gimp-2.10"};
    AppInfo app = app_from_flatpak(gimp, "/home/u");
    EXPECT_EQ(app.name, "GNU Image Manipulation Program");
    EXPECT_FALSE(app.system);
    // The menu name comes first, then the full id, then "gimp", which equals the id's last part in
    // lower case. "gimp-2.10" is both the command and a field of the entry, yet appears once.
    EXPECT_EQ(search_terms(app, {}),
              (std::vector<std::string>{"gnu image manipulation program", "org.gimp.gimp", "gimp",
                                        "gimp-2.10"}));
    EXPECT_EQ(removal_command(app.origin), "flatpak uninstall --user org.gimp.GIMP");
    EXPECT_EQ(app.origin.appstream_id, "org.gimp.GIMP");
    // Now the installation lies outside the home folder and --user disappears. The path still
    // points below /home/u, so it is the installation that decides.
    gimp.installation = "/var/lib/flatpak/app";
    gimp.entry = {};
    app = app_from_flatpak(gimp, "/home/u");
    // With an empty menu entry the name falls back to the last part of the id, org.gimp.GIMP.
    EXPECT_EQ(app.name, "GIMP");
    EXPECT_EQ(removal_command(app.origin), "flatpak uninstall org.gimp.GIMP");

    platform::SnapApp firefox;
    firefox.name = "firefox";
    firefox.path = "/snap/firefox";
    firefox.entry = {"firefox", "Firefox", "/snap/bin/firefox", "firefox_firefox"};
    app = app_from_snap(firefox);
    EXPECT_EQ(app.name, "Firefox");
    EXPECT_FALSE(app.system);
    // The menu name, the snap's name and the program in /snap/bin all come down to "firefox", so
    // two terms remain.
    EXPECT_EQ(search_terms(app, {}), (std::vector<std::string>{"firefox", "firefox_firefox"}));
    EXPECT_EQ(origin_text(app.origin), "Snap firefox");
    EXPECT_EQ(removal_command(app.origin), "sudo snap remove firefox");
    // A snap gets no AppStream id, even though its menu entry has a name one could be made from.
    EXPECT_EQ(app.origin.appstream_id, "");
}

TEST(PackageApps, RemovalCommandsQuoteWhatCouldRunSomethingElse) {
    // The command is text for a shell, so an id with other characters than ordinary package names
    // use is put in single quotes. A quote inside closes the string, adds an escaped quote and
    // opens it again: it's becomes 'it'\''s'. An id starting with "-" also gets "--" before it, so
    // the tool reads it as a name and not as an option. Without a package manager the command is
    // empty.
    const struct {
        AppOrigin origin;
        const char* command;
    } cases[] = {
        {{AppManager::dpkg, "g++-12", false, ""}, "sudo apt remove g++-12"},
        {{AppManager::dpkg, "libfoo:amd64", false, ""}, "sudo apt remove libfoo:amd64"},
        {{AppManager::dpkg, "x; rm -rf ~", false, ""}, "sudo apt remove 'x; rm -rf ~'"},
        {{AppManager::snap, "it's", false, ""}, "sudo snap remove 'it'\\''s'"},
        {{AppManager::flatpak, "-x", true, ""}, "flatpak uninstall --user -- '-x'"},
        {{AppManager::none, "tool", false, ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(removal_command(c.origin), c.command) << c.origin.id;
}

TEST(AppImageNames, VersionAndArchitectureDropped) {
    // A version counts when it follows a separator, with or without a "v": "-2.3", "_5.2" and
    // "-v1.4.16" go, while the digits in "Tool2000" and at the start of "2048-Game" stay.
    // "x86tools" is not mistaken for an architecture. The suffix is accepted in lower case too,
    // and a name that is nothing but a version gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"Gizmo-2.3-x86_64.AppImage", "Gizmo"},    {"Some-Tool-1.0.AppImage", "Some-Tool"},
        {"Obsidian-v1.4.16.AppImage", "Obsidian"}, {"appimagetool-x86_64.AppImage", "appimagetool"},
        {"Krita_5.2_aarch64.appimage", "Krita"},   {"Plain.AppImage", "Plain"},
        {"x86tools-2.AppImage", "x86tools"},       {"Tool2000.AppImage", "Tool2000"},
        {"2048-Game.AppImage", "2048-Game"},       {"-1.0.AppImage", ""},
    };
    for (const auto& [file, base] : cases) EXPECT_EQ(appimage_base_name(file), base) << file;
}

TEST(AppStreamIds, ReverseDnsAsIsOlderOnesWithTheirSuffix) {
    EXPECT_EQ(appstream_id_of_menu_entry("org.gnome.Nautilus"), "org.gnome.Nautilus");
    EXPECT_EQ(appstream_id_of_menu_entry("chromium"), "chromium.desktop");
    // A dot alone does not make a reverse DNS name: the one in "gimp-2.10" belongs to a version,
    // so the suffix is still added.
    EXPECT_EQ(appstream_id_of_menu_entry("gimp-2.10"), "gimp-2.10.desktop");
}

TEST(AppDetailJson, HowTheSystemRemovesAManagedApplication) {
    AppDetail detail;
    detail.app.name = "Vim";
    detail.total_size = 7;
    JsonWriter plain;
    write_json(plain, detail);
    // Only the end of the text is compared, which leaves the other members free to change. Both
    // optional members are written as null when unset and not left out, so a reader can count on
    // finding them.
    EXPECT_TRUE(plain.str().ends_with(
        R"("related":[],"total_size":7,"remove_with":null,"uninstall_block":null})"))
        << plain.str();
    detail.remove_with = SystemRemoval{"sudo apt remove vim", "vim.desktop"};
    JsonWriter managed;
    write_json(managed, detail);
    EXPECT_TRUE(managed.str().ends_with(
        R"("remove_with":{"command":"sudo apt remove vim","appstream_id":"vim.desktop"},)"
        R"("uninstall_block":null})"));
    // An empty id is written as null, not as an empty string, while the command beside it stays.
    detail.remove_with->appstream_id.clear();
    JsonWriter no_id;
    write_json(no_id, detail);
    EXPECT_TRUE(no_id.str().ends_with(R"("appstream_id":null},"uninstall_block":null})"));
    // Added after the members every detail carries: why the application's own folder waits.
    detail.remove_with.reset();
    detail.uninstall_block = "Installed for all users: removing it needs an administrator.";
    JsonWriter blocked;
    write_json(blocked, detail);
    EXPECT_TRUE(blocked.str().ends_with(
        R"("remove_with":null,"uninstall_block":"Installed for all users: removing it needs an )"
        R"(administrator."})"))
        << blocked.str();
}

// Only a registered program whose folder is unknown keeps its own files out of reach: its
// leftovers can go, and the system's list removes it.
TEST(RegisteredWithoutFolder, OnlyRegisteredProgramsWithNoFolderAndNoOtherOwner) {
    struct Case {
        const char* what;
        std::string path;
        std::string bundle_id;
        bool system;
        AppManager manager;
        bool expected;
    };
    // The first row meets all four conditions: no path, an id, not part of the system, no package
    // manager. The next three rows each break one of them, and the last two have no id, with and
    // without a path.
    const Case cases[] = {
        {"registered, no folder", "", "{GUID}", false, AppManager::none, true},
        {"registered with a folder", "C:\\Program Files\\Tool", "{GUID}", false, AppManager::none,
         false},
        {"a system entry", "", "KB1", true, AppManager::none, false},
        {"a package manager's", "", "vim", false, AppManager::dpkg, false},
        {"a folder registered nowhere", "/opt/Tool", "", false, AppManager::none, false},
        {"nothing to know it by", "", "", false, AppManager::none, false},
    };
    for (const auto& c : cases) {
        AppInfo app;
        app.path = c.path;
        app.bundle_id = c.bundle_id;
        app.system = c.system;
        app.origin.manager = c.manager;
        EXPECT_EQ(registered_without_folder(app), c.expected) << c.what;
    }
}

TEST(OwnMenuItems, EntriesStartingTheAppAndIconsNoOtherEntryShows) {
    using platform::UserMenuEntry;
    // Written without a trailing slash, so the rule itself has to find where the folder name ends.
    const std::string app = "/home/u/.local/opt/SomeTool";
    // Each record holds the entry's file, the words of its command and its icon. Any word may
    // point into the application, as the second row shows by starting it through /usr/bin/env. The
    // folder itself matches too, but "SomeToolPlus" does not, since sharing the first letters is
    // not lying inside the folder.
    std::vector<UserMenuEntry> menu = {
        {"/m/sometool.desktop", {app + "/bin/sometool"}, "sometool"},
        {"/m/sometool-safe.desktop", {"/usr/bin/env", app + "/bin/sometool"}, "shared-icon"},
        {"/m/other.desktop", {"/opt/other/run"}, "shared-icon"},
        {"/m/near.desktop", {app + "Plus/run"}, "near"},
        {"/m/abs.desktop", {app}, "/home/u/.local/share/icons/abs.png"},
        {"/m/outside-icon.desktop", {app + "/x"}, "/usr/share/pixmaps/x.png"},
    };
    // This entry has no icon, so it adds a row for itself and nothing to look up.
    std::vector<UserMenuEntry> autostart = {{"/a/sometool-tray.desktop", {app + "/tray"}, ""}};
    std::vector<std::string> asked;
    auto items = own_menu_items(app, menu, autostart, "/home/u/.local/share/icons",
                                [&](const std::string& icon) {
                                    asked.push_back(icon);
                                    return std::vector<std::string>{"/icons/" + icon + ".png"};
                                });
    std::vector<std::string> rows;
    for (const auto& i : items) rows.push_back(i.kind + " " + i.path);
    // Menu entries come first, then autostart entries, then icons. "shared-icon" is missing
    // because other.desktop, which belongs to another program, shows it as well. The icon in
    // /usr/share/pixmaps is missing because it lies outside the user's icon folder, though its
    // menu entry is listed.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Menu entry /m/sometool.desktop", "Menu entry /m/sometool-safe.desktop",
                        "Menu entry /m/abs.desktop", "Menu entry /m/outside-icon.desktop",
                        "Autostart entry /a/sometool-tray.desktop", "Icon /icons/sometool.png",
                        "Icon /home/u/.local/share/icons/abs.png"}));
    // An icon given as a full path is used as it stands, without a lookup.
    EXPECT_EQ(asked, std::vector<std::string>{"sometool"});
    // An application whose folder is unknown owns no menu items. An empty path must not count as
    // the start of every other path.
    EXPECT_TRUE(own_menu_items("", menu, autostart, "/i", [](const std::string&) {
                    return std::vector<std::string>{};
                }).empty());
}

TEST(LeftBehindRule, OnlyWhereTheEvidenceIsCertain) {
    using platform::join_path;
    platform::AppLocations where;
    where.flatpak_data = "/h/.var/app";
    where.snap_data = "/h/snap";
    where.data_places = {
        {"/h/.config", "Settings"}, {"/h/.local/share", "Local data"}, {"/h/.cache", "Cache"}};
    // The names in data_folders are grouped by position: the first list belongs to .config, the
    // second to .local/share and the third to .cache. Both orders have to be changed together.
    LeftBehindFacts facts;
    facts.flatpaks_installed = std::vector<std::string>{"org.example.Kept"};
    facts.flatpak_data = {"org.example.Kept", "org.example.Gone"};
    // "core22" is installed but has no data folder, which gives no row: candidates start from the
    // data found, not from the installed list.
    facts.snaps_installed = std::vector<std::string>{"kept", "core22"};
    facts.snap_data = {"kept", "gone"};
    platform::PackageHistory history;
    // "fonts-extra" is still installed while "fonts" is removed. The names are compared whole, so
    // the longer one does not keep the folder "fonts" off the list.
    history.installed = {"editor", "fonts-extra"};
    // Each removed package comes with further names its data may carry. Package "oldtool" thereby
    // accounts for the folder org.old.Tool, and "vlc", which repeats its own name, must still give
    // one row per folder.
    history.removed = {{"oldtool", {"org.old.Tool", "org.still.Here"}},
                       {"fonts", {}},
                       {"reinstalled", {}},
                       {"vlc", {"vlc"}}};
    facts.packages = history;
    // "OldTool" is not taken for "oldtool", because a folder must match a removed package's name
    // letter for letter. "editor" is installed and "unrelated" belongs to no package in the
    // history, so neither is listed.
    facts.data_folders = {{"oldtool", "editor", "fonts", "OldTool", "vlc", "Reinstalled"},
                          {"org.old.Tool", "org.still.Here", "oldtool"},
                          {"vlc", "unrelated"}};
    // Here letter case is ignored, the cautious direction: "org.still.here" keeps the folder
    // org.still.Here off the list although a removed package names it.
    facts.in_use = {"org.still.here", "REINSTALLED"};

    std::vector<std::string> rows;
    for (const auto& c : left_behind_candidates(facts, where))
        rows.push_back(c.kind + "|" + c.path + "|" + c.origin);
    // Flatpak data comes first, then snap data, then the data places in their own order. Within a
    // place the rows follow the removed packages, the package name before its further names:
    // "oldtool" precedes "org.old.Tool" although the folder listing has them the other way round.
    EXPECT_EQ(
        rows,
        (std::vector<std::string>{
            "Flatpak data|" + join_path("/h/.var/app", "org.example.Gone") +
                "|Flatpak org.example.Gone",
            "Snap data|" + join_path("/h/snap", "gone") + "|Snap gone",
            "Settings|" + join_path("/h/.config", "oldtool") + "|Debian package oldtool",
            // Named like a folder every application shares: the offer rule keeps it.
            "Settings|" + join_path("/h/.config", "fonts") + "|Debian package fonts",
            "Settings|" + join_path("/h/.config", "vlc") + "|Debian package vlc",
            "Local data|" + join_path("/h/.local/share", "oldtool") + "|Debian package oldtool",
            "Local data|" + join_path("/h/.local/share", "org.old.Tool") +
                "|Debian package oldtool",
            "Cache|" + join_path("/h/.cache", "vlc") + "|Debian package vlc"}));

    // What cannot be known is not guessed at.
    facts.flatpaks_installed.reset();
    // An unset list means unknown, which differs from an empty one. An empty list would say that
    // no snap is installed, and then even the data of "kept" would look left behind.
    facts.snaps_installed.reset();
    facts.packages.reset();
    EXPECT_TRUE(left_behind_candidates(facts, where).empty());
}

}  // namespace
}  // namespace quillbay
