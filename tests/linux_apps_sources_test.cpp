// The Linux sources of the catalogue: the package manager's texts parsed from strings, then the
// readers and the whole listing over fixture trees (a package database, Flatpak and snap folders,
// program folders with and without programs).

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/apps/list_applications.hpp"
#include "core/platform/app_locations.hpp"
#include "core/platform/app_icons.hpp"
#include "core/platform/app_sources.hpp"
#include "core/platform/linux/texts/desktop_entry.hpp"
#include "core/platform/linux/texts/dpkg_status.hpp"
#include "core/platform/program_folders.hpp"
#include "tests/scoped_env.hpp"
#include "tests/temp_tree.hpp"

namespace quillbay {
namespace {

using platform::parse_desktop_entry;
using platform::parse_dpkg_status;

// Writes a fixture file with exact bytes and an exact mode, creating missing parent folders. The
// mode is set by a separate chmod because a new file's permissions are cut by the umask, and the
// program folder tests depend on the executable bits. A second call on the same path replaces the
// old contents.
std::string write_text(const std::string& path, const std::string& text, int mode = 0644) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the mode changes.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
    return path;
}

TEST(DpkgStatusText, InstalledPackagesOnly) {
    // Five stanzas, each with its own trap. The indented " Package:" line continues the
    // description and must not rename editor, the double blank line must not produce an empty
    // package, one stanza uses CRLF line ends, one has no Package field, and the last ends without
    // a newline.
    auto packages = parse_dpkg_status(
        "Package: editor\n"
        "Status: install ok installed\n"
        "Installed-Size: 2048\n"
        "Architecture: amd64\n"
        "Version: 1:2.0-1\n"
        "Description: an editor\n"
        " Package: not-a-package\n"
        " .\n"
        "\n"
        "Package: gone\n"
        "Status: deinstall ok config-files\n"
        "Version: 1\n"
        "\n\n"
        "Package: broken-size\r\n"
        "Status: install ok installed\r\n"
        "Installed-Size: 12x\r\n"
        "\n"
        "Status: install ok installed\n"
        "Version: 3\n"
        "\n"
        "Package: last\n"
        "Status: hold ok installed");
    // "gone" drops out because only its configuration files remain, and the fourth stanza because
    // it has no name.
    ASSERT_EQ(packages.size(), 3u);
    EXPECT_EQ(packages[0].name, "editor");
    EXPECT_EQ(packages[0].version, "1:2.0-1");
    EXPECT_EQ(packages[0].architecture, "amd64");
    EXPECT_EQ(packages[0].installed_size_kib, 2048u);
    EXPECT_EQ(packages[1].name, "broken-size");
    // "12x" is refused as a whole instead of being read as 12, and the package itself stays in the
    // list.
    EXPECT_EQ(packages[1].installed_size_kib, std::nullopt);
    // The last word of Status decides: "hold ok installed" still counts as installed, although its
    // first word is not "install".
    EXPECT_EQ(packages[2].name, "last");
    EXPECT_TRUE(parse_dpkg_status("").empty());
    EXPECT_TRUE(parse_dpkg_status("\x01\x02garbage without fields\n\n").empty());
}

TEST(DpkgFileList, DesktopFilesDirectlyInTheFolder) {
    // The folder is passed with its trailing slash, which keeps "/usr/share/applicationsx/" from
    // matching. The entry under "sub/" lies too deep, readme.txt has the wrong ending, and the
    // last path must be read although no newline follows it.
    auto files = platform::desktop_files_in_list(
        "/.\n/usr\n/usr/share/applications\n/usr/share/applications/editor.desktop\n"
        "/usr/share/applications/sub/other.desktop\n/usr/share/applicationsx/a.desktop\n"
        "/usr/share/applications/readme.txt\n/usr/share/applications/viewer.desktop",
        "/usr/share/applications/");
    EXPECT_EQ(files, (std::vector<std::string>{"/usr/share/applications/editor.desktop",
                                               "/usr/share/applications/viewer.desktop"}));
}

TEST(DesktopEntryText, MainGroupOnlyUntranslatedAndUnescaped) {
    // "Name[de]" is a key of its own and must not replace "Name", and the blanks around "=" are
    // not part of the value. The action group comes last, so a parser that ignored group headers
    // would end up with "New Window" and a hidden entry.
    auto e = parse_desktop_entry(
        "# comment\n"
        "[Desktop Entry]\n"
        "Name[de]=Bearbeiter\n"
        "Name = Text\\sEditor\n"
        "Type=Application\n"
        "Icon=text-editor\n"
        "Exec=\"/opt/My Tool/bin/tool\" %F\n"
        "NoDisplay=false\n"
        "[Desktop Action new]\n"
        "Name=New Window\n"
        "Hidden=true\n");
    EXPECT_EQ(e.name, "Text Editor");
    EXPECT_EQ(e.icon, "text-editor");
    EXPECT_FALSE(e.hidden);
    EXPECT_TRUE(platform::is_visible_application(e));
    // The quotes keep the blank in "My Tool" inside the program's path; the quotes themselves and
    // the argument %F are dropped.
    EXPECT_EQ(platform::exec_program(e.exec), "/opt/My Tool/bin/tool");
    EXPECT_EQ(platform::exec_program("gimp-2.10 %U"), "gimp-2.10");

    // Each text fails for one reason: NoDisplay, Hidden, a type other than Application, no name,
    // and keys that stand under no group header.
    const char* hidden[] = {"[Desktop Entry]\nType=Application\nName=A\nNoDisplay=true\n",
                            "[Desktop Entry]\nType=Application\nName=A\nHidden=true\n",
                            "[Desktop Entry]\nType=Link\nName=A\n",
                            "[Desktop Entry]\nType=Application\n", "Type=Application\nName=A\n"};
    for (const char* text : hidden)
        EXPECT_FALSE(platform::is_visible_application(parse_desktop_entry(text))) << text;
}

// A package database: status file, file lists, menu entries.
struct FixtureDatabase {
    // Only the three paths are set here. Nothing exists on disk until package, entry or save is
    // called, which the test of a missing database uses.
    explicit FixtureDatabase(const testing::TempTree& tree)
        : db{tree.path("dpkg/status"), tree.path("dpkg/info"), tree.path("applications")} {}
    // Writes the file list at once but only collects the stanza in memory, so save must follow the
    // last call. The stanza holds the fields after Package, each line ended by a newline. Pass
    // list_name when the list is stored under another name than the package's, as with
    // "libviewer:amd64".
    void package(const std::string& name, const std::string& stanza,
                 const std::vector<std::string>& files, const std::string& list_name = "") {
        status += "Package: " + name + "\n" + stanza + "\n";
        std::string list;
        for (const auto& f : files) list += f + "\n";
        write_text(db.info_dir + "/" + (list_name.empty() ? name : list_name) + ".list", list);
    }
    // Adds the group header, so text holds only the keys. Calling it again for the same file
    // replaces the entry.
    void entry(const std::string& file, const std::string& text) {
        write_text(db.applications_dir + "/" + file, "[Desktop Entry]\n" + text);
    }
    // Until this runs there is no status file, and the reader finds no packages whatever lists and
    // entries exist.
    void save() const { write_text(db.status_file, status); }
    platform::PackageDatabase db;
    std::string status;
};

TEST(PackageManagerSource, PackagesWithAVisibleMenuEntry) {
    testing::TempTree tree;
    FixtureDatabase f(tree);
    std::string apps = f.db.applications_dir;
    // The helper's entry is listed first, so getting "Editor" below shows that the entry is chosen
    // by the package's name and not by its place in the list.
    f.package("editor", "Status: install ok installed\nVersion: 2.0\nInstalled-Size: 100\n\n",
              {apps + "/editor-helper.desktop", apps + "/editor.desktop"});
    f.entry("editor-helper.desktop", "Type=Application\nName=Helper\n");
    f.entry("editor.desktop", "Type=Application\nName=Editor\n");
    // Installed, but its list names no menu entry, so it is no application.
    f.package("daemon", "Status: install ok installed\nVersion: 1\n\n", {"/usr/bin/daemon"});
    f.package("hidden", "Status: install ok installed\nVersion: 1\n\n", {apps + "/hidden.desktop"});
    f.entry("hidden.desktop", "Type=Application\nName=Hidden\nNoDisplay=true\n");
    f.package("libviewer", "Status: install ok installed\nArchitecture: amd64\nVersion: 3\n\n",
              {apps + "/viewer.desktop"}, "libviewer:amd64");
    f.entry("viewer.desktop", "Type=Application\nName=Viewer\n");
    // Its list and its visible entry are both still there; only the status keeps it out.
    f.package("removed", "Status: deinstall ok config-files\nVersion: 1\n\n",
              {apps + "/removed.desktop"});
    f.entry("removed.desktop", "Type=Application\nName=Removed\n");
    // A name that is only escaped spaces is no name; escaped spaces around one are trimmed.
    f.package("blank", "Status: install ok installed\nVersion: 1\n\n", {apps + "/blank.desktop"});
    f.entry("blank.desktop", "Type=Application\nName=\\s\\t\n");
    f.package("padded", "Status: install ok installed\nVersion: 1\n\n", {apps + "/padded.desktop"});
    f.entry("padded.desktop", "Type=Application\nName=\\sPadded\\s\n");
    // package writes an empty list, which the next line removes, leaving an installed package
    // without any list. It must be passed over without stopping the others.
    f.package("nolist", "Status: install ok installed\nVersion: 1\n\n", {});
    std::filesystem::remove(f.db.info_dir + "/nolist.list");
    f.save();

    auto entries = platform::registered_applications(f.db);
    // Eight packages go in and three come out. The three were added in alphabetical order, so the
    // indexes below fit both the status file's order and an order by name.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key_name, "editor");
    EXPECT_EQ(entries[0].display_name, "Editor");  // the entry named after the package
    EXPECT_EQ(entries[0].version, "2.0");
    EXPECT_EQ(entries[0].estimated_size_kib, 100u);
    EXPECT_EQ(entries[0].install_location, std::nullopt);
    EXPECT_TRUE(entries[0].system);
    EXPECT_EQ(entries[1].key_name, "libviewer");
    EXPECT_EQ(entries[1].display_name, "Viewer");
    EXPECT_EQ(entries[2].key_name, "padded");
    EXPECT_EQ(entries[2].display_name, "Padded");

    // The icon lookup finds a package's entry through its "name:arch" list as well.
    platform::AppLocations where;
    where.packages = f.db;
    // Rewrites the entry with an Icon key. The status text has not changed, so no second save is
    // needed.
    f.entry("viewer.desktop", "Type=Application\nName=Viewer\nIcon=viewer-icon\n");
    auto icon = platform::IconLookup(where).icon_name("libviewer");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->icon, "viewer-icon");
}

TEST(PackageManagerSource, MissingOrMalformedDatabaseGivesNothing) {
    testing::TempTree tree;
    FixtureDatabase f(tree);
    // Neither the status file nor the folders exist yet.
    EXPECT_TRUE(platform::registered_applications(f.db).empty());
    // The length is given because the text begins with a NUL, which would otherwise end it at
    // once. Sixteen bytes reach to the end of "Package", so the last line has neither a colon nor
    // a newline.
    write_text(f.db.status_file, std::string("\0\xff\xfe\n\n:::\nPackage\n", 16));
    EXPECT_TRUE(platform::registered_applications(f.db).empty());
}

TEST(PackagedSource, FlatpakAndSnapFoldersWithoutTheSnapMachinery) {
    testing::TempTree tree;
    tree.dir("user-flatpak/org.example.Editor/current");
    tree.dir("system-flatpak/org.example.Viewer");
    // "bin", "snapd", "core" and "core22" must be left out while "corefonts" stays, so matching on
    // the prefix "core" alone would be wrong.
    for (auto name : {"bin", "snapd", "core", "core22", "corefonts", "editor"})
        tree.dir(std::string("snap/") + name);
    // A plain file in the snap folder is no application.
    tree.file("snap/README", 10);
    // The missing folder stands between the two real ones to show that the listing goes on after
    // it.
    auto entries = platform::packaged_app_entries(
        {{tree.path("user-flatpak"), tree.path("missing"), tree.path("system-flatpak")},
         tree.path("snap")});
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    // The first two names come from the Flatpak folders, one from each, in the order the folders
    // were given, so they stay out of the sort.
    std::sort(names.begin() + 2, names.end());  // the snap folder's listing order is the system's
    EXPECT_EQ(names, (std::vector<std::string>{"org.example.Editor", "org.example.Viewer",
                                               "corefonts", "editor"}));
    EXPECT_EQ(entries[0].path, tree.path("user-flatpak/org.example.Editor"));
    EXPECT_TRUE(entries[0].modified.has_value());
}

TEST(ProgramFolders, ExecutableDirectlyOrOneLevelDown) {
    testing::TempTree tree;
    write_text(tree.path("opt/direct/run"), "#!/bin/sh\n", 0755);
    // Mode 0700 shows that the owner's executable bit is enough.
    write_text(tree.path("opt/nested/bin/tool"), "x", 0700);
    // The program lies two folders down, one more than the search goes.
    write_text(tree.path("opt/deep/a/b/tool"), "x", 0755);
    write_text(tree.path("opt/data/readme.txt"), "x", 0644);
    tree.dir("opt/empty");
    write_text(tree.path("opt/Viewer.AppImage"), "x", 0755);
    write_text(tree.path("opt/Stale.AppImage"), "x", 0644);
    // A missing folder answers false like an empty one, without an error.
    for (auto [folder, holds] : std::vector<std::pair<const char*, bool>>{{"direct", true},
                                                                          {"nested", true},
                                                                          {"deep", false},
                                                                          {"data", false},
                                                                          {"empty", false},
                                                                          {"missing", false}})
        EXPECT_EQ(platform::folder_holds_program(tree.path("opt/") + folder), holds) << folder;

    auto entries = platform::program_root_entries(tree.path("opt"));
    for (const auto& e : entries) {
        // Stale.AppImage has the right ending but no executable bit, so if it is listed it must be
        // flagged neither as an AppImage nor as a folder.
        EXPECT_EQ(e.is_app_image, e.name == "Viewer.AppImage") << e.name;
        EXPECT_EQ(e.is_folder, !e.name.ends_with(".AppImage")) << e.name;
    }
}

TEST(ListApplications, EverySourceSizedAndSorted) {
    testing::TempTree tree;
    FixtureDatabase f(tree);
    std::string apps = f.db.applications_dir;
    // Installed-Size counts KiB, so 4 becomes the 4096 bytes expected below.
    f.package("big-editor", "Status: install ok installed\nVersion: 2.0\nInstalled-Size: 4\n\n",
              {apps + "/big-editor.desktop"});
    f.entry("big-editor.desktop", "Type=Application\nName=Big Editor\n");
    // Same version and the same name but for its case, so the two merge into one row, and the 9
    // KiB of this one show up nowhere.
    f.package("big-editor-dup", "Status: install ok installed\nVersion: 2.0\nInstalled-Size: 9\n\n",
              {apps + "/dup.desktop"});
    f.entry("dup.desktop", "Type=Application\nName=big editor\n");
    f.save();
    tree.dir("flatpak/org.example.Notes");
    tree.file("opt/tool/data.bin", 10'000);
    write_text(tree.path("opt/tool/bin/tool"), "x", 0755);
    // The largest folder of all, yet without a program in it, so it must not be listed.
    tree.file("opt/nothing/data.bin", 50'000);
    write_text(tree.path("home/Applications/Viewer.AppImage"), std::string(5000, 'x'), 0755);

    // Of the program roots, "home/.local/opt" does not exist and "opt/" repeats "opt" with a slash
    // at the end. The tool must still appear once.
    platform::AppLocations where;
    where.packages = f.db;
    where.packaged.flatpak = {tree.path("flatpak")};
    where.program_root_candidates = {tree.path("opt"), tree.path("home/.local/opt"),
                                     tree.path("home/Applications"), tree.path("opt/")};
    auto list = list_applications(where);

    std::vector<std::string> rows;
    for (const auto& a : list)
        rows.push_back(a.name + "|" + a.bundle_id + "|" + std::to_string(a.size) + "|" +
                       (a.system ? "system" : "user"));
    // Largest first: 10001, 5000, 4096, 0. The tool's size is 10000 bytes of data plus its program
    // of 1 byte, and Notes is an empty folder. Programs found in folders have no bundle id and
    // belong to the user.
    EXPECT_EQ(rows, (std::vector<std::string>{"tool||10001|user", "Viewer||5000|user",
                                              "Big Editor|big-editor|4096|system",
                                              "Notes|org.example.Notes|0|system"}));
    EXPECT_EQ(list[0].path, tree.path("opt/tool"));
    EXPECT_EQ(list[0].file_count, 2u);
    EXPECT_EQ(list[1].path, tree.path("home/Applications/Viewer.AppImage"));
}

// The user's own folders, which no leftover may be: where user-dirs.dirs puts them, the English
// names for the rest; with another config folder, its file counts.
TEST(AppLocations, PersonalFoldersWhereTheDesktopPutsThem) {
    testing::TempTree tree;
    const std::string home = tree.dir("home");
    // Covers a path under $HOME, an absolute path, and "$HOME/", which must come out as the home
    // folder without its slash.
    write_text(tree.path("config/user-dirs.dirs"),
               "XDG_VIDEOS_DIR=\"$HOME/Filme\"\nXDG_MUSIC_DIR=\"/srv/music\"\n"
               "XDG_DESKTOP_DIR=\"$HOME/\"\n");
    testing::ScopedEnv config("XDG_CONFIG_HOME", tree.path("config"));
    // The order is fixed and does not follow the file: videos are set first there but come last
    // here.
    EXPECT_EQ(platform::app_locations(home).personal_folders,
              (std::vector<std::string>{home, home + "/Documents", home + "/Downloads",
                                        "/srv/music", home + "/Pictures", home + "/Public",
                                        home + "/Templates", home + "/Filme"}));

    testing::ScopedEnv elsewhere("XDG_CONFIG_HOME", tree.path("no-config"));
    // The folder "no-config" is never created, so the videos folder falls back from "Filme" to its
    // English name.
    EXPECT_EQ(platform::app_locations(home).personal_folders.back(), home + "/Videos");
}

}  // namespace
}  // namespace quillbay
