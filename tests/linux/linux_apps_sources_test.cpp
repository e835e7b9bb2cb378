// The Linux sources of the catalogue: the package manager's texts parsed from strings, then the
// readers and the whole listing over fixture trees (a package database, Flatpak and snap folders,
// program folders with and without programs).

#include <sys/stat.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/apps/app_places.hpp"
#include "core/apps/list_applications.hpp"
#include "core/apps/program_folder.hpp"
#include "core/platform/app_icons.hpp"
#include "core/platform/app_locations.hpp"
#include "core/platform/app_sources.hpp"
#include "core/platform/linux/texts/desktop_entry.hpp"
#include "core/platform/linux/texts/dpkg_status.hpp"
#include "core/platform/linux/texts/flatpak_metadata.hpp"
#include "core/platform/linux/texts/snap_yaml.hpp"
#include "core/platform/linux/texts/xdg_mime.hpp"
#include "core/platform/managed_apps.hpp"
#include "core/storage/measure_path.hpp"
#include "tests/linux/linux_app_fixtures.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

using platform::parse_desktop_entry;
using platform::parse_dpkg_status;

// Missing parent folders are created first, so a test can name a deep path directly. The mode is
// set by chmod after writing, because the permissions a new file gets from the stream depend on
// the process umask; tests that need a program pass 0755 or 0700.
std::string write_text(const std::string& path, const std::string& text, int mode = 0644) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // file is complete before its mode changes. Binary mode keeps the carriage returns and NUL
    // bytes of a fixture as they are.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
    return path;
}

// Each stanza tries one rule of the parser. A line starting with a space continues the field
// above, so " Package: not-a-package" does not rename the editor, and a stanza without a Package
// field is dropped. The last stanza has no closing newline and must still be returned.
TEST(DpkgStatusText, InstalledPackagesOnly) {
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
    // Five stanzas go in and three come out: "gone" is not installed and one has no name. "hold ok
    // installed" counts, since the third word of the status decides and not the first.
    ASSERT_EQ(packages.size(), 3u);
    EXPECT_EQ(packages[0].name, "editor");
    EXPECT_EQ(packages[0].version, "1:2.0-1");
    EXPECT_EQ(packages[0].architecture, "amd64");
    EXPECT_EQ(packages[0].installed_size_kib, 2048u);
    EXPECT_EQ(packages[1].name, "broken-size");
    // "12x" is not a whole number, so the size is unknown rather than 12, and the package itself
    // is kept. Its lines end in CR LF, which must not stick to the name either.
    EXPECT_EQ(packages[1].installed_size_kib, std::nullopt);
    EXPECT_EQ(packages[2].name, "last");
    EXPECT_TRUE(parse_dpkg_status("").empty());
    EXPECT_TRUE(parse_dpkg_status("\x01\x02garbage without fields\n\n").empty());
}

// Unlike parse_dpkg_status, this parser returns the packages that are not installed too, which is
// what removed_with_config needs to pick from.
TEST(DpkgStatusText, StatesEssentialAndPriority) {
    auto stanzas = platform::parse_dpkg_stanzas(
        "Package: base\nEssential: yes\nPriority: required\nStatus: install ok installed\n\n"
        "Package: gone\nStatus: deinstall ok config-files\nPriority: optional\n\n"
        "Package: broken\nStatus: install reinstreq half-installed\n\n"
        "Package: odd\nStatus: install ok\nEssential: no\n");
    std::vector<std::string> rows;
    for (const auto& p : stanzas)
        rows.push_back(p.name + "|" + p.state + "|" + (p.essential ? "essential" : "-") + "|" +
                       p.priority);
    // The state is filled in only for a complete, healthy status. "install reinstreq
    // half-installed" and the two-word "install ok" both give an empty state, yet their stanzas
    // stay in the list. A missing Priority is empty, and "Essential: no" is the same as no field.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"base|installed|essential|required",
                                        "gone|config-files|-|optional", "broken||-|", "odd||-|"}));
    // An empty state is not taken for a removal: of the three stanzas that are not installed, only
    // the one in state config-files is returned.
    auto removed = platform::removed_with_config(stanzas);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].name, "gone");
}

TEST(DpkgFileList, PathFormsOfAMergedUsr) {
    using V = std::vector<std::string>;
    // On a merged /usr the same file can be listed as /bin/bash or /usr/bin/bash, so a lookup has
    // to try both. The given form comes first. The folder name must match as a whole, which is why
    // /usr/binary/x has no second form, and /usr/share has no twin at the root.
    const std::pair<const char*, V> cases[] = {
        {"/usr/bin/vim", {"/usr/bin/vim", "/bin/vim"}},
        {"/bin/bash", {"/bin/bash", "/usr/bin/bash"}},
        {"/usr/sbin/x", {"/usr/sbin/x", "/sbin/x"}},
        {"/usr/lib64/ld", {"/usr/lib64/ld", "/lib64/ld"}},
        {"/usr/share/x", {"/usr/share/x"}},
        {"/usr/binary/x", {"/usr/binary/x"}},
        {"/opt/app/run", {"/opt/app/run"}},
    };
    for (const auto& [path, forms] : cases)
        EXPECT_EQ(platform::dpkg_path_forms(path), forms) << path;
    // Blank lines are skipped, a carriage return is cut off and the last line needs no newline.
    // The results are string views; the text passed here is a literal, so the characters they may
    // point at outlive the comparison.
    EXPECT_EQ(platform::file_list_lines("/.\n\n/usr\r\n/usr/bin"),
              (std::vector<std::string_view>{"/.", "/usr", "/usr/bin"}));
}

// The folder is given with a trailing slash while the list has it without one. The near misses are
// a subfolder, a sibling whose name merely begins the same (applicationsx), and a file with
// another ending; the order of the list is kept.
TEST(DpkgFileList, DesktopFilesDirectlyInTheFolder) {
    auto files = platform::desktop_files_in_list(
        "/.\n/usr\n/usr/share/applications\n/usr/share/applications/editor.desktop\n"
        "/usr/share/applications/sub/other.desktop\n/usr/share/applicationsx/a.desktop\n"
        "/usr/share/applications/readme.txt\n/usr/share/applications/viewer.desktop",
        "/usr/share/applications/");
    EXPECT_EQ(files, (std::vector<std::string>{"/usr/share/applications/editor.desktop",
                                               "/usr/share/applications/viewer.desktop"}));
}

TEST(DesktopEntryText, MainGroupOnlyUntranslatedAndUnescaped) {
    // "Name[de]" comes before the plain Name, so a parser that ignored the language tag would take
    // the German text. The blanks around "=" are dropped, and the doubled backslash is the entry's
    // own \s escape, which becomes a space.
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
    // Hidden=true stands in the action group further down, so it must not hide the application;
    // the same holds for that group's Name.
    EXPECT_FALSE(e.hidden);
    EXPECT_TRUE(platform::is_visible_application(e));
    // Quotes keep a path with a blank together, so the program is the whole quoted word and the %F
    // after it is left out.
    EXPECT_EQ(platform::exec_program(e.exec), "/opt/My Tool/bin/tool");
    EXPECT_EQ(platform::exec_program("gimp-2.10 %U"), "gimp-2.10");

    // One reason per text: NoDisplay, Hidden, a type other than Application, no name, and keys
    // that stand before any group header and so do not count.
    const char* hidden[] = {"[Desktop Entry]\nType=Application\nName=A\nNoDisplay=true\n",
                            "[Desktop Entry]\nType=Application\nName=A\nHidden=true\n",
                            "[Desktop Entry]\nType=Link\nName=A\n",
                            "[Desktop Entry]\nType=Application\n", "Type=Application\nName=A\n"};
    for (const char* text : hidden)
        EXPECT_FALSE(platform::is_visible_application(parse_desktop_entry(text))) << text;
    EXPECT_EQ(parse_desktop_entry("[Desktop Entry]\nStartupWMClass=Gimp-2.10\n").startup_wm_class,
              "Gimp-2.10");
}

TEST(DesktopEntryText, TheProgramAnApplicationStarts) {
    // An env prefix is stepped over together with its assignments and options, including the value
    // of an option that takes one: "-u LANG", "-C /tmp" and "--unset HOME" each use up two words.
    // The answer is empty where the named program only launches something else (sh, flatpak,
    // python3), where env -S packs a command into one string, and where nothing but a field code
    // is left.
    const std::pair<const char*, const char*> cases[] = {
        {"gimp-2.10 %U", "gimp-2.10"},
        {"\"/opt/My Tool/bin/tool\" --new %F", "/opt/My Tool/bin/tool"},
        {"env GDK_BACKEND=x11 -u LANG /usr/bin/editor %f", "/usr/bin/editor"},
        {"/usr/bin/env FOO=1 tool", "tool"},
        {"env FOO=1", ""},
        {"env -S \"tool --x\"", ""},
        {"env -C /tmp --unset HOME tool", "tool"},
        {"sh -c \"tool --x\"", ""},
        {"/usr/bin/flatpak run --branch=stable --command=gimp org.gimp.GIMP %U", ""},
        {"python3 /opt/tool/main.py", ""},
        {"%U", ""},
        {"", ""},
    };
    for (const auto& [exec, program] : cases)
        EXPECT_EQ(platform::started_program(exec), program) << exec;
    // Quotes group words and are removed, and a backslash inside them keeps the next quote as a
    // character: the raw text "d\"e" becomes the one word d"e.
    EXPECT_EQ(platform::exec_words(R"(a "b c" "d\"e" f)"),
              (std::vector<std::string>{"a", "b c", "d\"e", "f"}));
}

TEST(PackagedTexts, FlatpakMetadataAndSnapDescriptions) {
    // A second [Application] group at the end carries another name. The first value has to win, so
    // the expected name is still org.gimp.GIMP.
    auto meta = platform::parse_flatpak_metadata(
        "[Application]\nname=org.gimp.GIMP\nruntime=org.gnome.Platform/x86_64/45\n"
        "command=gimp-2.10\n\n[Context]\nshared=network;ipc;\n[Application]\nname=other\n");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->name, "org.gimp.GIMP");
    EXPECT_EQ(meta->command, "gimp-2.10");
    EXPECT_FALSE(platform::parse_flatpak_metadata("[Runtime]\nname=org.gnome.Platform\n"));
    // The length is passed explicitly because the text starts with a NUL byte, at which a plain C
    // string would end. The group header also lacks its closing bracket, so no application is
    // found.
    EXPECT_FALSE(platform::parse_flatpak_metadata(std::string("\0\xff[Application\n", 15)));

    // Only keys at the left margin describe the snap. The indented "name: nested" under apps comes
    // later and must not replace firefox. Quotes around the version are removed.
    auto snap = platform::parse_snap_yaml(
        "name: firefox\nversion: '128.0-1'\nsummary: a browser # not read\napps:\n"
        "  firefox:\n    command: firefox\n  name: nested\n");
    EXPECT_EQ(snap.name, "firefox");
    EXPECT_EQ(snap.version, "128.0-1");
    // The text has no type line, so "app" is the default. A base snap such as core22 has to say so
    // itself, and that is how the listing can tell the two apart.
    EXPECT_EQ(snap.type, "app");
    EXPECT_EQ(platform::parse_snap_yaml("name: core22\ntype: base\nversion: 1 # c\n").type, "base");
    EXPECT_EQ(platform::parse_snap_yaml("name: core22\nversion: 1 # c\n").version, "1");
}

TEST(XdgMimeText, DefaultHandlerId) {
    // Only the first line of the answer counts, with blanks around it trimmed. An id needs
    // something before ".desktop", and may contain neither a slash, as in "../evil.desktop", nor a
    // blank, as in "tool --flag.desktop"; otherwise there is no handler.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"org.gnome.Software.desktop\n", "org.gnome.Software.desktop"},
        {"  org.kde.discover.urlhandler.desktop  \nmore\n", "org.kde.discover.urlhandler.desktop"},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {".desktop\n", std::nullopt},
        {"../evil.desktop", std::nullopt},
        {"tool --flag.desktop", std::nullopt},
        {"org.gnome.Software", std::nullopt},
    };
    for (const auto& [answer, id] : cases)
        EXPECT_EQ(platform::default_handler_id(answer), id) << answer;
}

// A package database: status file, file lists, menu entries.
struct FixtureDatabase {
    // Only the three paths are worked out here. No status file exists until save() runs, which is
    // what the test of a missing database relies on.
    explicit FixtureDatabase(const testing::TempTree& tree)
        : db{tree.path("dpkg/status"), tree.path("dpkg/info"), tree.path("applications")} {}
    // The file list is written at once, but the stanza is only collected in memory, so save() must
    // follow the last call. The stanza text has to end in a newline; the one added here then makes
    // the blank line that separates it from the next. The list name differs from the package name
    // for "name:arch" lists.
    void package(const std::string& name, const std::string& stanza,
                 const std::vector<std::string>& files, const std::string& list_name = "") {
        status += "Package: " + name + "\n" + stanza + "\n";
        std::string list;
        for (const auto& f : files) list += f + "\n";
        write_text(db.info_dir + "/" + (list_name.empty() ? name : list_name) + ".list", list);
    }
    // The group header is put in front, so callers pass only the keys. A second call for the same
    // file replaces its text.
    void entry(const std::string& file, const std::string& text) {
        write_text(db.applications_dir + "/" + file, "[Desktop Entry]\n" + text);
    }
    void save() const { write_text(db.status_file, status); }
    platform::PackageDatabase db;
    std::string status;
};

TEST(PackageManagerSource, PackagesWithAVisibleMenuEntry) {
    testing::TempTree tree;
    FixtureDatabase f(tree);
    std::string apps = f.db.applications_dir;
    // The helper's entry is visible and comes first in the list, so simply taking the first
    // visible entry would show "Helper". The expected row has the entry that shares the package's
    // name.
    f.package("editor", "Status: install ok installed\nVersion: 2.0\nInstalled-Size: 100\n\n",
              {apps + "/editor-helper.desktop", apps + "/editor.desktop"});
    f.entry("editor-helper.desktop", "Type=Application\nName=Helper\n");
    f.entry("editor.desktop", "Type=Application\nName=Editor\n");
    f.package("daemon", "Status: install ok installed\nVersion: 1\n\n", {"/usr/bin/daemon"});
    f.package("hidden", "Status: install ok installed\nVersion: 1\n\n", {apps + "/hidden.desktop"});
    f.entry("hidden.desktop", "Type=Application\nName=Hidden\nNoDisplay=true\n");
    f.package("libviewer", "Status: install ok installed\nArchitecture: amd64\nVersion: 3\n\n",
              {apps + "/viewer.desktop"}, "libviewer:amd64");
    f.entry("viewer.desktop", "Type=Application\nName=Viewer\n");
    f.package("removed", "Status: deinstall ok config-files\nVersion: 1\n\n",
              {apps + "/removed.desktop"});
    f.entry("removed.desktop", "Type=Application\nName=Removed\n");
    // A name that is only escaped spaces is no name; escaped spaces around one are trimmed.
    f.package("blank", "Status: install ok installed\nVersion: 1\n\n", {apps + "/blank.desktop"});
    f.entry("blank.desktop", "Type=Application\nName=\\s\\t\n");
    f.package("padded", "Status: install ok installed\nVersion: 1\n\n", {apps + "/padded.desktop"});
    f.entry("padded.desktop", "Type=Application\nName=\\sPadded\\s\n");
    f.package("nolist", "Status: install ok installed\nVersion: 1\n\n", {});
    // The fixture writes a list for each package, so this one is deleted afterwards to get an
    // installed package with no list. It must be passed over without spoiling the others.
    std::filesystem::remove(f.db.info_dir + "/nolist.list");
    f.save();

    auto found = platform::package_apps(f.db);
    std::vector<std::string> rows;
    for (const auto& a : found)
        rows.push_back(a.owner.name + "|" + a.entry.id + "|" + a.entry.name + "|" +
                       a.owner.version);
    // Three of the eight packages are left. The rest have no menu entry, a hidden or blank-named
    // one, no file list, or are removed packages whose entry file is still on disk.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"editor|editor|Editor|2.0", "libviewer|viewer|Viewer|3",
                                        "padded|padded|Padded|1"}));
    EXPECT_EQ(found[0].owner.installed_size_kib, 100u);
    EXPECT_EQ(found[0].provider, std::nullopt);  // no program named, none found

    // The icon lookup finds a package's entry through its "name:arch" list as well.
    platform::AppLocations where;
    where.packages = f.db;
    f.entry("viewer.desktop", "Type=Application\nName=Viewer\nIcon=viewer-icon\n");
    auto icon = platform::IconLookup(where).icon_name("libviewer");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->icon, "viewer-icon");
    // And by the menu entry's id, which is how a package's application is keyed.
    icon = platform::IconLookup(where).icon_name("viewer");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->icon, "viewer-icon");
    // Nothing is registered for uninstalling on Linux: the package manager keeps its own.
    EXPECT_TRUE(platform::registered_applications(f.db).empty());
}

// The program a menu entry starts decides which package it is: Vim's entry lives in a package of
// priority important, while its program (reached through the alternatives' links) is in an
// optional one, which is what the application costs.
TEST(PackageManagerSource, ProgramFoundThroughTheFileListsDecidesThePackage) {
    testing::TempTree tree;
    FixtureDatabase f(tree);
    const std::string apps = f.db.applications_dir;
    const std::string bin = tree.dir("usr/bin");
    const std::string share = tree.dir("usr/share/vim");
    // The first folder does not exist, so the search for a bare program name such as "vim" has to
    // go on to the second.
    f.db.program_dirs = {tree.path("usr/local/bin"), bin};
    write_text(bin + "/vim.basic", "#!/bin/sh\n", 0755);
    tree.dir("etc/alternatives");
    tree.symlink("etc/alternatives/vim", bin + "/vim.basic");
    // This completes a chain of two links: usr/bin/vim leads to etc/alternatives/vim, and that to
    // usr/bin/vim.basic. No package lists the first two paths, so the owner is found only when the
    // chain is followed to its end.
    tree.symlink("usr/bin/vim", tree.path("etc/alternatives/vim"));
    write_text(share + "/vimrc", "x");
    tree.symlink("usr/share/vim/link", share + "/vimrc");
    write_text(bin + "/chromium", "x", 0755);

    // This package lists menu entries only and no program. The hidden GVim entry must not be
    // chosen in place of Vim.
    f.package("vim-common",
              "Status: install ok installed\nPriority: important\nVersion: 2:9.0\n"
              "Installed-Size: 245\n\n",
              {apps + "/vim.desktop", apps + "/gvim.desktop"});
    f.entry("vim.desktop", "Type=Application\nName=Vim\nTryExec=vim\nExec=vim %F\n");
    f.entry("gvim.desktop", "Type=Application\nName=GVim\nNoDisplay=true\n");
    // The list mixes folders, two regular files (vim.basic and vimrc), a link and a path that does
    // not exist, which gives the expected count of 2. The package has no menu entry, so it makes
    // no row of its own.
    f.package("vim",
              "Status: install ok installed\nPriority: optional\nVersion: 2:9.0\n"
              "Installed-Size: 3650\n\n",
              {"/.", tree.path("usr"), bin, bin + "/vim.basic", share, share + "/vimrc",
               share + "/link", share + "/missing"});
    f.package("chromium",
              "Status: install ok installed\nPriority: optional\nVersion: 120\n"
              "Installed-Size: 300000\n\n",
              {bin + "/chromium", apps + "/chromium.desktop"});
    f.entry("chromium.desktop",
            "Type=Application\nName=Chromium Web Browser\nExec=env GDK_BACKEND=x11 " + bin +
                "/chromium %U\nStartupWMClass=chromium-browser\n");
    f.package("shell-tool", "Status: install ok installed\nPriority: optional\nVersion: 1\n\n",
              {apps + "/shell-tool.desktop"});
    f.entry("shell-tool.desktop", "Type=Application\nName=Shell Tool\nExec=sh -c vim\n");
    f.save();

    auto found = platform::package_apps(f.db);
    ASSERT_EQ(found.size(), 3u);
    const auto& vim = found[0];
    // The owner stays the package with the menu entry, while the provider is the one with the
    // program. Both are kept, so the size of 3650 KiB comes from vim and not the 245 KiB of
    // vim-common.
    EXPECT_EQ(vim.owner.name, "vim-common");
    EXPECT_EQ(vim.owner.priority, "important");
    EXPECT_EQ(vim.entry.program, "vim");
    ASSERT_TRUE(vim.provider);
    EXPECT_EQ(vim.provider->name, "vim");
    EXPECT_EQ(vim.provider->installed_size_kib, 3650u);
    // Regular files only: folders, links and what is gone are not counted.
    EXPECT_EQ(vim.file_count, 2u);
    // The install time is the modification time of the provider's file list, not of the owner's
    // vim-common.list.
    EXPECT_EQ(vim.installed, platform::path_metadata(f.db.info_dir + "/vim.list", false)->modified);

    const auto& chromium = found[1];
    // The env prefix and its assignment are gone and the full path is left, which the package's
    // own list contains. Owner and provider are therefore the same here, and the two files are the
    // program and the menu entry.
    EXPECT_EQ(chromium.entry.program, bin + "/chromium");
    EXPECT_EQ(chromium.entry.wm_class, "chromium-browser");
    ASSERT_TRUE(chromium.provider);
    EXPECT_EQ(chromium.provider->name, "chromium");
    EXPECT_EQ(chromium.file_count, 2u);

    // A shell starting something says nothing of which package the app is: its own package.
    EXPECT_EQ(found[2].entry.program, "");
    EXPECT_EQ(found[2].provider, std::nullopt);
    // Without a provider the count falls back on the owner's list, which holds just the menu
    // entry.
    EXPECT_EQ(found[2].file_count, 1u);
}

// Texts that are links, pipes or far too large are read as if they were not there, and a pipe
// never holds the reader.
TEST(PackageManagerSource, LinkedPipedOrHugeTextsArePassedOver) {
    testing::TempTree tree;
    FixtureDatabase f(tree);
    const std::string apps = f.db.applications_dir;
    f.package("linked", "Status: install ok installed\nVersion: 1\n\n", {apps + "/linked.desktop"});
    // The text behind the link is a valid, visible entry, so only the link itself can be the
    // reason for leaving it out.
    write_text(tree.path("elsewhere/linked.desktop"),
               "[Desktop Entry]\nType=Application\nName=L\n");
    tree.dir("applications");
    tree.symlink("applications/linked.desktop", tree.path("elsewhere/linked.desktop"));
    f.package("piped", "Status: install ok installed\nVersion: 1\n\n", {apps + "/piped.desktop"});
    tree.dir("applications");
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. A reader that did not guard against this would hang the test instead of failing
    // it.
    ASSERT_EQ(::mkfifo((apps + "/piped.desktop").c_str(), 0644), 0);
    f.package("huge", "Status: install ok installed\nVersion: 1\n\n", {apps + "/huge.desktop"});
    // The entry is valid apart from its size: the comment line alone is 2 << 20 = 2,097,152
    // characters. The name stands before it, so a reader that merely cut the text short would
    // still find "Huge".
    f.entry("huge.desktop", "Type=Application\nName=Huge\n# " + std::string(2u << 20, 'x') + "\n");
    f.package("plain", "Status: install ok installed\nVersion: 1\n\n", {apps + "/plain.desktop"});
    f.entry("plain.desktop", "Type=Application\nName=Plain\n");
    f.save();

    auto found = platform::package_apps(f.db);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].entry.name, "Plain");

    // The status file itself as a pipe or a link: no database at all.
    std::filesystem::rename(f.db.status_file, tree.path("status-copy"));
    // The path is free because the real file was just moved away; mkfifo fails on an existing
    // name. The moved copy stays intact and later serves as the target of the link.
    ASSERT_EQ(::mkfifo(f.db.status_file.c_str(), 0644), 0);
    EXPECT_TRUE(platform::package_apps(f.db).empty());
    // An unreadable database gives no history at all, which a caller can tell apart from a history
    // in which nothing was removed.
    EXPECT_EQ(platform::package_history(f.db), std::nullopt);
    std::filesystem::remove(f.db.status_file);
    tree.symlink("dpkg/status", tree.path("status-copy"));
    EXPECT_TRUE(platform::package_apps(f.db).empty());
}

TEST(PackageManagerSource, HistoryOfRemovedPackages) {
    testing::TempTree tree;
    FixtureDatabase f(tree);
    f.package("kept", "Status: install ok installed\nVersion: 1\n\n", {});
    // The menu id comes from an autostart entry, so the applications folder is not the only place
    // that counts. The path is listed twice but yields one id.
    f.package("oldtool", "Status: deinstall ok config-files\nVersion: 1\n\n",
              {"/etc/oldtool/config", "/etc/xdg/autostart/org.old.Tool.desktop",
               "/etc/xdg/autostart/org.old.Tool.desktop"});
    f.package("purged", "Status: purge ok not-installed\n\n", {});
    f.package("nolist", "Status: deinstall ok config-files\n\n", {});
    std::filesystem::remove(f.db.info_dir + "/nolist.list");
    f.save();
    auto history = platform::package_history(f.db);
    ASSERT_TRUE(history);
    EXPECT_EQ(history->installed, std::vector<std::string>{"kept"});
    // "purged" appears in neither list, since nothing of it is left, configuration included.
    // "nolist" is still reported as removed, only without menu ids.
    ASSERT_EQ(history->removed.size(), 2u);
    EXPECT_EQ(history->removed[0].name, "oldtool");
    EXPECT_EQ(history->removed[0].menu_ids, std::vector<std::string>{"org.old.Tool"});
    EXPECT_EQ(history->removed[1].name, "nolist");
    EXPECT_TRUE(history->removed[1].menu_ids.empty());
}

TEST(PackageManagerSource, MissingOrMalformedDatabaseGivesNothing) {
    testing::TempTree tree;
    FixtureDatabase f(tree);
    EXPECT_TRUE(platform::package_apps(f.db).empty());
    EXPECT_EQ(platform::package_history(f.db), std::nullopt);
    // The explicit length keeps the leading NUL and ends the text right after "Package", a field
    // name with no colon and no newline.
    write_text(f.db.status_file, std::string("\0\xff\xfe\n\n:::\nPackage\n", 16));
    EXPECT_TRUE(platform::package_apps(f.db).empty());
    // The status file now exists and can be read, so there is a history, though an empty one.
    // Above, with no file, there was none.
    EXPECT_TRUE(platform::package_history(f.db)->removed.empty());
}

TEST(PackagedSource, FlatpakAndSnapFoldersWithoutTheSnapMachinery) {
    testing::TempTree tree;
    tree.dir("user-flatpak/org.example.Editor/current");
    tree.dir("system-flatpak/org.example.Viewer");
    // The first four names belong to snap itself and must be left out. "corefonts" begins like
    // them but is an ordinary snap, so skipping whatever starts with "core" would lose it.
    for (auto name : {"bin", "snapd", "core", "core22", "corefonts", "editor"})
        tree.dir(std::string("snap/") + name);
    tree.file("snap/README", 10);
    // The missing Flatpak folder in the middle is passed over and the one after it is still read.
    // The Flatpak entries come first, in the order of the folders given.
    auto entries = platform::packaged_app_entries(
        {{tree.path("user-flatpak"), tree.path("missing"), tree.path("system-flatpak")},
         tree.path("snap")});
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    std::sort(names.begin() + 2, names.end());  // the snap folder's listing order is the system's
    EXPECT_EQ(names, (std::vector<std::string>{"org.example.Editor", "org.example.Viewer",
                                               "corefonts", "editor"}));
    EXPECT_EQ(entries[0].path, tree.path("user-flatpak/org.example.Editor"));
    EXPECT_TRUE(entries[0].modified.has_value());
}

TEST(ProgramFolders, ExecutableDirectlyOrOneLevelDown) {
    testing::TempTree tree;
    write_text(tree.path("opt/direct/run"), "#!/bin/sh\n", 0755);
    // Mode 0700 lets only the owner run the file, and that is enough. In "deep" the program lies
    // two levels down, which is too far, and in "data" the only file has no execute permission.
    write_text(tree.path("opt/nested/bin/tool"), "x", 0700);
    write_text(tree.path("opt/deep/a/b/tool"), "x", 0755);
    write_text(tree.path("opt/data/readme.txt"), "x", 0644);
    tree.dir("opt/empty");
    write_text(tree.path("opt/Viewer.AppImage"), "x", 0755);
    write_text(tree.path("opt/Stale.AppImage"), "x", 0644);
    for (auto [folder, holds] : std::vector<std::pair<const char*, bool>>{{"direct", true},
                                                                          {"nested", true},
                                                                          {"deep", false},
                                                                          {"data", false},
                                                                          {"empty", false},
                                                                          {"missing", false}})
        EXPECT_EQ(folder_holds_program(tree.path("opt/") + folder), holds) << folder;

    auto entries = program_root_items(tree.path("opt"));
    for (const auto& e : entries) {
        // The ending alone does not make an app image: Stale.AppImage has mode 0644, so if it is
        // returned it must be flagged neither as an app image nor as a folder.
        EXPECT_EQ(e.is_app_image, e.name == "Viewer.AppImage") << e.name;
        EXPECT_EQ(e.is_folder, !e.name.ends_with(".AppImage")) << e.name;
    }
}

TEST(ListApplications, EverySourceSizedAndSorted) {
    testing::TempTree tree;
    FixtureDatabase f(tree);
    std::string apps = f.db.applications_dir;
    f.package(
        "big-editor",
        "Status: install ok installed\nPriority: optional\nVersion: 2.0\nInstalled-Size: 4\n\n",
        {apps + "/big-editor.desktop"});
    f.entry("big-editor.desktop", "Type=Application\nName=Big Editor\n");
    // The name differs from "Big Editor" only in letter case and the version is equal, so the two
    // are one application. The first is kept, with its 4 KiB and not 9.
    f.package("big-editor-dup", "Status: install ok installed\nVersion: 2.0\nInstalled-Size: 9\n\n",
              {apps + "/dup.desktop"});
    f.entry("dup.desktop", "Type=Application\nName=big editor\n");
    f.package("base-files",
              "Status: install ok installed\nEssential: yes\nVersion: 12\nInstalled-Size: 2\n\n",
              {apps + "/base-files.desktop"});
    f.entry("base-files.desktop", "Type=Application\nName=Base Files\n");
    f.save();
    const std::string notes =
        testing::make_flatpak(tree, "flatpak", "org.example.Notes", "Notes", "notes", 20'000);
    const std::string sketch =
        testing::make_snap(tree, "snap", "sketch", "name: sketch\nversion: 1.2\n", "Sketch", 7000);
    // A base snap carries no application, so it must not show up although its folder is complete.
    testing::make_snap(tree, "snap", "core22", "name: core22\ntype: base\n", "", 100);
    tree.file("opt/tool/data.bin", 10'000);
    write_text(tree.path("opt/tool/bin/tool"), "x", 0755);
    // The largest file of the fixture lies in a folder without a program. A size of 50,000 bytes
    // would put it high in the list if it were taken for an application.
    tree.file("opt/nothing/data.bin", 50'000);
    write_text(tree.path("home/Applications/Viewer.AppImage"), std::string(5000, 'x'), 0755);

    platform::AppLocations where;
    where.home = tree.path("home");
    where.packages = f.db;
    where.packaged.flatpak = {tree.path("flatpak")};
    where.packaged.snap = tree.path("snap");
    where.program_root_candidates = {tree.path("opt"), tree.path("home/.local/opt"),
                                     tree.path("home/Applications"), tree.path("opt/")};
    // "opt" is among the candidates twice, the second time with a trailing slash, and
    // "home/.local/opt" does not exist. The tool must still be listed once.
    auto list = list_applications(where);

    // The two packaged sizes are measured, not written down, because the fixture's description and
    // menu files add to the bytes asked for. The snap is measured at its revision folder, 42.
    const auto notes_size = measure_path(notes).size;
    const auto sketch_size = measure_path(sketch + "/42").size;
    // These bounds hold up the order expected below, largest first: Notes has to be above the
    // tool's 10,000 + 1 = 10,001 bytes and Sketch below it.
    ASSERT_GT(notes_size, 20'000u);
    ASSERT_LT(sketch_size, 10'000u);
    std::vector<std::string> rows;
    for (const auto& a : list)
        rows.push_back(a.name + "|" + a.bundle_id + "|" + std::to_string(a.size) + "|" +
                       (a.system ? "system" : "user") + "|" + origin_text(a.origin));
    // Package sizes are in KiB in the database and in bytes here: 4 * 1024 = 4096 and 2 * 1024 =
    // 2048. "Essential: yes" makes Base Files a system application. Program folders and app images
    // have neither an id nor an origin.
    EXPECT_EQ(rows,
              (std::vector<std::string>{
                  "Notes|org.example.Notes|" + std::to_string(notes_size) +
                      "|user|Flatpak org.example.Notes",
                  "tool||10001|user|",
                  "Sketch|sketch|" + std::to_string(sketch_size) + "|user|Snap sketch",
                  "Viewer||5000|user|", "Big Editor|big-editor|4096|user|Debian package big-editor",
                  "Base Files|base-files|2048|system|Debian package base-files"}));
    EXPECT_EQ(list[0].path, notes);
    EXPECT_EQ(list[1].path, tree.path("opt/tool"));
    EXPECT_EQ(list[1].file_count, 2u);
    // The path is the snap's own folder, while the size and the file count come from the revision
    // inside it.
    EXPECT_EQ(list[2].path, sketch);
    EXPECT_EQ(list[2].version, "1.2");
    EXPECT_EQ(list[2].file_count, 3u);  // the mounted revision: description, menu entry, file
    EXPECT_EQ(list[3].path, tree.path("home/Applications/Viewer.AppImage"));
}

// The user's own folders, which no leftover may be: where user-dirs.dirs puts them, the English
// names for the rest; with another config folder, its file counts.
TEST(AppLocations, PersonalFoldersWhereTheDesktopPutsThem) {
    testing::TempTree tree;
    const std::string home = tree.dir("home");
    // The three values cover a folder below $HOME, an absolute path elsewhere and "$HOME/" itself,
    // which has to come out as the home folder without the trailing slash.
    write_text(tree.path("config/user-dirs.dirs"),
               "XDG_VIDEOS_DIR=\"$HOME/Filme\"\nXDG_MUSIC_DIR=\"/srv/music\"\n"
               "XDG_DESKTOP_DIR=\"$HOME/\"\n");
    testing::ScopedEnv config("XDG_CONFIG_HOME", tree.path("config"));
    // The order is fixed and does not follow the file: the desktop comes first and the videos
    // last, though the file starts with the videos. Folders it does not mention get their English
    // names below home.
    EXPECT_EQ(app_locations(home).personal_folders,
              (std::vector<std::string>{home, home + "/Documents", home + "/Downloads",
                                        "/srv/music", home + "/Pictures", home + "/Public",
                                        home + "/Templates", home + "/Filme"}));

    // This folder has no user-dirs.dirs, so the last entry changes from Filme back to Videos. The
    // variable is read again on each call; a value remembered from the first call would fail here.
    testing::ScopedEnv elsewhere("XDG_CONFIG_HOME", tree.path("no-config"));
    EXPECT_EQ(app_locations(home).personal_folders.back(), home + "/Videos");
}

}  // namespace
}  // namespace quillbay
