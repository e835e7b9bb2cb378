// Telling a program in a hand-installed program folder, for both systems in either build, over
// listings made up here.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/apps/program_file.hpp"
#include "core/apps/program_folder.hpp"
#include "core/platform/filesystem.hpp"

namespace quillbay {
namespace {

using platform::PathStyle;

TEST(ProgramFile, WhatMarksAProgramOnEachSystem) {
    struct Case {
        // The three facts are the name, whether it is a folder and whether it may be executed.
        ProgramFileFacts entry;
        bool linux_program, windows_program, linux_app_image;
    };
    // Linux goes by the execute permission and Windows by the ".exe" ending in any letter case, so
    // an executable "Run.exe" is a program on both. An AppImage needs the permission, the exact
    // spelling of its ending and a name before it. "Viewer.appimage" fails as an image but still
    // counts as a program.
    const Case cases[] = {
        {{"run", false, true}, true, false, false},
        {{"run", false, false}, false, false, false},
        {{"Run.EXE", false, false}, false, true, false},
        {{"Run.exe", false, true}, true, true, false},
        {{"tools.exe", true, false}, false, false, false},  // a folder is never a program file
        {{"bin", true, true}, false, false, false},
        {{"Viewer.AppImage", false, true}, true, false, true},
        {{"Viewer.AppImage", false, false}, false, false, false},  // not executable
        {{"Viewer.AppImage", true, true}, false, false, false},
        {{".AppImage", false, true}, true, false, false},  // a hidden file, no image
        {{"Viewer.appimage", false, true}, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry.name) + (c.entry.is_folder ? " (folder)" : ""));
        // The path style is an argument and not taken from the build, so both systems' rules are
        // checked wherever the test runs.
        EXPECT_EQ(is_program_file(c.entry, PathStyle::posix), c.linux_program);
        EXPECT_EQ(is_program_file(c.entry, PathStyle::windows), c.windows_program);
        EXPECT_EQ(is_app_image(c.entry, PathStyle::posix), c.linux_app_image);
        EXPECT_FALSE(is_app_image(c.entry, PathStyle::windows));
    }
}

// A made-up tree: each folder's listing with links followed and without. A link to a folder is
// a folder only when links are followed.
class FakeTree {
  public:
    using Entries = std::vector<platform::ProgramFolderEntry>;
    // Keeps two listings under one folder name, told apart by whether links are followed.
    void add(const std::string& folder, Entries followed, Entries unfollowed) {
        listings_[{folder, true}] = std::move(followed);
        listings_[{folder, false}] = std::move(unfollowed);
    }
    // For folders without links, where both listings are the same.
    void add(const std::string& folder, const Entries& entries) { add(folder, entries, entries); }
    // The returned function refers to this tree, so the tree must outlive it. A folder that was
    // never added lists as empty, which is how the "missing" case below works.
    ProgramFolderLister lister() const {
        return [this](const std::string& folder, bool follow) {
            auto it = listings_.find({folder, follow});
            return it == listings_.end() ? Entries{} : it->second;
        };
    }

  private:
    std::map<std::pair<std::string, bool>, Entries> listings_;
};

// Joins names with the platform's own function, so that the keys of the tree match the paths the
// rule asks for in either build. A "/" written by hand could miss them.
std::string under(const std::string& folder, const std::string& name) {
    return platform::join_path(folder, name);
}

TEST(ProgramFolder, AProgramDirectlyOrOneLevelDown) {
    FakeTree tree;
    // Holds one program for each system, an executable "run" and a "Run.exe", so the same tree
    // serves both path styles. The nested folders do the same.
    tree.add("direct", {{"readme", false, false}, {"run", false, true}, {"Run.exe", false, false}});
    tree.add("nested", {{"bin", true, false}});
    tree.add(under("nested", "bin"), {{"tool", false, true}, {"tool.exe", false, false}});
    // The program lies two levels down, in a/b. The search stops after one level, so this folder
    // does not count.
    tree.add("deep", {{"a", true, false}});
    tree.add(under("deep", "a"), {{"b", true, false}});
    tree.add(under(under("deep", "a"), "b"), {{"tool", false, true}, {"tool.exe", false, false}});
    tree.add("data", {{"readme.txt", false, false}, {"docs", true, false}});
    tree.add(under("data", "docs"), {{"guide.txt", false, false}});
    tree.add("empty", {});
    // A link to a folder of programs counts in the folder itself, where links are followed.
    tree.add("linked", {{"bin", true, false}}, {{"bin", false, false}});
    // Listed without following links, "bin" is a plain file that may not be executed and the
    // answer would be no. A yes therefore proves that the links were followed.
    tree.add(under("linked", "bin"), {{"tool", false, true}, {"tool.exe", false, false}});

    struct Case {
        const char* folder;
        bool on_linux, on_windows;
    };
    const Case cases[] = {{"direct", true, true},  {"nested", true, true},
                          {"deep", false, false},  {"data", false, false},
                          {"empty", false, false}, {"missing", false, false},
                          {"linked", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(holds_program(c.folder, tree.lister(), PathStyle::posix), c.on_linux);
        EXPECT_EQ(holds_program(c.folder, tree.lister(), PathStyle::windows), c.on_windows);
    }
}

}  // namespace
}  // namespace quillbay
