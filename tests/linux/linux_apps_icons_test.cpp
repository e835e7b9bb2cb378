// Application icons on Linux: finding them from menu entries and icon folders over fixture trees.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/apps/application_icons.hpp"
#include "tests/support/png_fixture.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

using testing::png;

std::string write_text(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ApplicationIcons, FromMenuEntriesAndIconFolders) {
    testing::TempTree tree;
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    platform::AppLocations where;
    where.packages = {tree.path("dpkg/status"), tree.path("dpkg/info"), tree.path("apps")};
    where.packaged.flatpak = {tree.path("flatpak")};
    where.icons = {{tree.path("icons")}, {tree.path("pixmaps")}, {tree.path("apps")}};

    auto package = [&](const std::string& name, const std::string& icon) {
        write_text(tree.path("dpkg/info/" + name + ".list"),
                   "/usr\n" + tree.path("apps/" + name + ".desktop") + "\n");
        write_text(tree.path("apps/" + name + ".desktop"),
                   "[Desktop Entry]\nType=Application\nName=" + name + "\nIcon=" + icon + "\n");
    };
    // Only a big PNG and an SVG: the SVG.
    package("editor", "editor");
    write_text(tree.path("icons/hicolor/256x256/apps/editor.png"), png(256, 256));
    write_text(tree.path("icons/hicolor/scalable/apps/editor.svg"), svg);
    // A 48 px PNG comes before the SVG.
    package("viewer", "viewer");
    write_text(tree.path("icons/hicolor/48x48/apps/viewer.png"), png(48, 48));
    write_text(tree.path("icons/hicolor/scalable/apps/viewer.svg"), svg);
    // Only a 128 px PNG: shown, scaled by the page, rather than a letter.
    package("messenger", "messenger");
    write_text(tree.path("icons/hicolor/128x128/apps/messenger.png"), png(128, 128));
    // Only a big pixmap: nothing.
    package("huge", "huge");
    write_text(tree.path("pixmaps/huge.png"), png(512, 512));
    // A file named by its path.
    package("direct", tree.path("elsewhere/direct.png"));
    write_text(tree.path("elsewhere/direct.png"), png(32, 32));
    // A name that tries to leave the icon folders.
    package("sneaky", "../../elsewhere/direct");
    // A Flatpak exports its own icons.
    write_text(tree.path("flatpak/org.example.Notes/current/active/export/share/applications/"
                         "org.example.Notes.desktop"),
               "[Desktop Entry]\nType=Application\nName=Notes\nIcon=org.example.Notes\n");
    write_text(tree.path("flatpak/org.example.Notes/current/active/export/share/icons/hicolor/"
                         "64x64/apps/org.example.Notes.png"),
               png(64, 64));
    // A hand-installed program, found through the menu entry that starts it.
    tree.dir("opt/tool/bin");
    write_text(tree.path("apps/tool.desktop"),
               "[Desktop Entry]\nType=Application\nName=Tool\n"
               "Icon=tool-icon\nExec=" +
                   tree.path("opt/tool/bin/tool") + " %F\n");
    write_text(tree.path("pixmaps/tool-icon.svg"), svg);

    auto icons = application_icons(
        {"editor", "viewer", "messenger", "huge", "direct", "sneaky", "", tree.path("flatpak/org.example.Notes"),
         tree.path("opt/tool"), tree.path("opt/other"), "editor", "not-installed"},
        where);
    std::map<std::string, std::string> kinds;
    for (const auto& [key, url] : icons) kinds[key] = url.substr(0, url.find(';'));
    EXPECT_EQ(icons.size(), kinds.size()) << "each key once";
    EXPECT_EQ(kinds, (std::map<std::string, std::string>{
                         {"editor", "data:image/svg+xml"},
                         {"viewer", "data:image/png"},
                         {"messenger", "data:image/png"},
                         {"direct", "data:image/png"},
                         {tree.path("flatpak/org.example.Notes"), "data:image/png"},
                         {tree.path("opt/tool"), "data:image/svg+xml"},
                     }));
}

// Hand-installed programs "app0", "app1"... under opt/, each with a menu entry naming its icon.
platform::AppLocations programs_with_icons(const testing::TempTree& tree, int count) {
    platform::AppLocations where;
    where.icons = {{tree.path("icons")}, {tree.path("pixmaps")}, {tree.path("apps")}};
    for (int i = 0; i < count; ++i) {
        const std::string name = "app" + std::to_string(i);
        write_text(tree.path("apps/" + name + ".desktop"),
                   "[Desktop Entry]\nType=Application\nName=" + name + "\nIcon=" + name +
                       "\nExec=" + tree.path("opt/" + name + "/run") + "\n");
    }
    return where;
}

TEST(ApplicationIcons, OneLookupPerApplicationHoweverItIsSpelled) {
    testing::TempTree tree;
    auto where = programs_with_icons(tree, 1);
    write_text(tree.path("icons/hicolor/48x48/apps/app0.png"), png(48, 48));
    const std::string app = tree.path("opt/app0");
    // A thousand spellings of one folder: one picture, under the first spelling sent.
    std::vector<std::string> keys;
    for (int i = 1; i <= 1000; ++i) keys.push_back(app + std::string(i, '/'));
    keys.push_back(tree.path("opt//./app0"));
    keys.push_back(app);
    auto icons = application_icons(keys, where);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].first, app + "/");
}

TEST(ApplicationIcons, EachPictureAndTheWholeAnswerAreBounded) {
    testing::TempTree tree;
    const int count = 40;
    auto where = programs_with_icons(tree, count);
    // Just within the bound for one picture: forty of them would be about 13 MB as URLs.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">" +
                            std::string(kMaxIconFileBytes - 100, ' ') + "</svg>";
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        const std::string name = "app" + std::to_string(i);
        write_text(tree.path("icons/hicolor/scalable/apps/" + name + ".svg"), svg);
        keys.push_back(tree.path("opt/" + name));
    }
    // One picture over the bound gives way to the next candidate, a small PNG.
    write_text(tree.path("icons/hicolor/scalable/apps/app0.svg"), svg + std::string(200, ' '));
    write_text(tree.path("icons/hicolor/32x32/apps/app0.png"), png(32, 32));

    auto icons = application_icons(keys, where);
    std::size_t total = 0;
    for (const auto& [key, url] : icons) total += url.size();
    EXPECT_LE(total, kMaxIconAnswerBytes);
    ASSERT_GT(icons.size(), 20u) << "the answer holds as many pictures as fit";
    EXPECT_LT(icons.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(icons[0].first, keys[0]);
    EXPECT_TRUE(icons[0].second.starts_with("data:image/png;")) << icons[0].second.substr(0, 30);
    // Those that fit are the first ones asked for.
    for (std::size_t i = 0; i < icons.size(); ++i) EXPECT_EQ(icons[i].first, keys[i]);
}

}  // namespace
}  // namespace quillbay
