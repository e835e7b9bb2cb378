// The developer-files scan over fixture trees: which folders each rule finds, the walk's limits
// and order, fixed locations below the home folder, and the grouping of what was found.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"
#include "core/devjunk/environment_rules.hpp"
#include "core/devjunk/group_junk_items.hpp"
#include "core/devjunk/one_item_per_tree.hpp"
#include "core/devjunk/project_walk.hpp"
#include "core/devjunk/scan_developer_junk.hpp"
#include "tests/support/devjunk_fixture.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::project_file;
using testing::scan;
using testing::TempTree;

// A fixed location as the scan names it: the home folder and every name of the relative path,
// each joined by this system's separator (never a Windows path with "/" in it).
std::string under_home(const TempTree& home, const std::string& rel) {
    return home.root() + testing::separator + testing::native_separators(rel);
}

// Every item as "kind: path relative to the fixture" (or its full path where it lies elsewhere),
// sorted.
std::vector<std::string> found(const JunkScanResult& r, const TempTree& t) {
    std::vector<std::string> out;
    for (const auto& g : r.groups)
        for (const auto& i : g.items) {
            if (!i.path.starts_with(t.root() + testing::separator)) {
                out.push_back(i.kind + ": " + i.path);
                continue;
            }
            std::string rel = i.path.substr(t.root().size() + 1);
            // Written with "/" on every system, so one table of cases serves both.
            std::replace(rel.begin(), rel.end(), testing::separator, '/');
            out.push_back(i.kind + ": " + rel);
        }
    std::ranges::sort(out);
    return out;
}

const JunkItem* item_at(const JunkScanResult& r, const std::string& path) {
    for (const auto& g : r.groups)
        for (const auto& i : g.items)
            if (i.path == path) return &i;
    return nullptr;
}

TEST(DeveloperJunkScan, AppliesProjectRulesByExactNameAndMarkerBeside) {
    TempTree home;
    TempTree elsewhere;
    // Claimed: name and marker beside.
    project_file(home, "web/node_modules");
    home.file("web/package.json", 10);
    project_file(home, "rs/target");
    home.file("rs/Cargo.toml", 10);
    // Capitals match nothing, and the folder is searched like any other.
    home.file("caps/package.json", 1);
    project_file(home, "caps/Node_Modules/x/.venv");
    // "target" without Cargo.toml is entered.
    project_file(home, "plain/target/deep/__pycache__");
    // Rules without a marker apply anywhere.
    for (auto name : {".venv", "__pycache__", "DerivedData", ".vs"})
        project_file(home, std::string("anywhere/") + name);
    // A pyvenv.cfg inside makes the folder an environment, reported whole and not entered.
    home.file("py/venv/pyvenv.cfg", 5);
    project_file(home, "py/venv/lib/__pycache__");
    // Only Directory.Build.props confirms obj.
    project_file(home, "cs1/obj");
    home.file("cs1/App.csproj", 1);
    project_file(home, "cs2/obj");
    home.file("cs2/Directory.Build.props", 1);
    // A file named like a rule is never reported.
    home.file("file/target", 100);
    home.file("file/Cargo.toml", 1);
    // A link named node_modules is neither reported nor entered, nor a link elsewhere.
    home.file("linked/package.json", 1);
    project_file(elsewhere, "real/__pycache__");
    home.symlink("linked/node_modules", elsewhere.path("real"));
    home.symlink("linked/away", elsewhere.path("real"));
    // A loop of links leads nowhere.
    home.symlink("linked/loop", home.root());
    // Excluded names are left alone, but only with their exact case. Apart, since the file
    // system may not tell "Music" from "music".
    project_file(home, "upper/Music/__pycache__");
    project_file(home, ".git/hooks/__pycache__");
    project_file(home, "lower/music/__pycache__");
    // Build output inside build output is counted in the outer folder only.
    home.file("web/node_modules/dep/package.json", 7);
    project_file(home, "web/node_modules/dep/node_modules");

    auto r = scan(home);
    EXPECT_EQ(found(r, home), (std::vector<std::string>{
                                  ".NET intermediates: cs2/obj",
                                  "Python bytecode: anywhere/__pycache__",
                                  "Python bytecode: lower/music/__pycache__",
                                  "Python bytecode: plain/target/deep/__pycache__",
                                  "Python virtualenv: anywhere/.venv",
                                  "Python virtualenv: caps/Node_Modules/x/.venv",
                                  "Python virtualenv: py/venv",
                                  "Rust build output: rs/target",
                                  "Visual Studio cache: anywhere/.vs",
                                  "Xcode DerivedData: anywhere/DerivedData",
                                  "node_modules: web/node_modules",
                              }));
    const JunkItem* web = item_at(r, home.path("web/node_modules"));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->size, 1u + 7u + 1u);
    EXPECT_EQ(web->file_count, 3u);
    EXPECT_EQ(web->note, "Installed npm packages. Restored by npm/yarn/pnpm install.");
    EXPECT_TRUE(web->refetch);
    EXPECT_TRUE(fs::exists(home.path("web/node_modules/f")));  // nothing is removed
}

TEST(DeveloperJunkScan, MarkersOfWindowsRulesAreEntriesOfAnyKindWhereLinuxWantsAFile) {
    TempTree home;
    project_file(home, "odd/node_modules");
    home.dir("odd/package.json");
    EXPECT_EQ(found(scan(home, "", windows_junk_rules()), home),
              (std::vector<std::string>{"node_modules: odd/node_modules"}));
    EXPECT_TRUE(found(scan(home), home).empty());
}

// Build output of several tools that share folder names, each told apart by what stands beside
// it, and folders of those names that no marker confirms, which are entered instead.
TEST(DeveloperJunkScan, SharedNamesAreToldApartByTheirMarkers) {
    TempTree home;
    const auto project = [&](const std::string& dir, std::initializer_list<const char*> markers,
                             std::initializer_list<const char*> outputs) {
        for (auto m : markers) home.file(dir + "/" + m, 1);
        for (auto o : outputs) project_file(home, dir + "/" + o);
    };
    project("rust", {"Cargo.toml"}, {"target"});
    project("maven", {"pom.xml"}, {"target"});
    project("both", {"pom.xml", "Cargo.toml"}, {"target"});
    project("gradle", {"build.gradle"}, {"build", ".gradle"});
    project("gradle-kts", {"settings.gradle.kts"}, {"build", ".gradle"});
    project("swift", {"Package.swift"}, {".build"});
    project("stack", {"stack.yaml"}, {".stack-work"});
    project("cabal", {"app.cabal"}, {"dist-newstyle"});
    project("cabal-project", {"cabal.project"}, {"dist-newstyle"});
    project("php", {"composer.json"}, {"vendor"});
    project("godot", {"project.godot"}, {".godot"});
    project("cmake-build", {"CMakeCache.txt"}, {"CMakeFiles"});
    project("notes/nb", {}, {".ipynb_checkpoints"});
    project("game", {}, {"Library", "Temp", "obj"});
    home.dir("game/ProjectSettings");
    project("dotnet-game", {"Directory.Build.props"}, {"obj"});
    home.dir("dotnet-game/ProjectSettings");
    // Unconfirmed: each of these is entered, which the bytecode inside shows.
    project("go", {"go.mod", "composer.json"}, {"vendor/__pycache__"});
    project("make", {"Makefile", "CMakeLists.txt"}, {"build/__pycache__", "CMakeFiles/x"});
    project("no-unity", {"ProjectSettings"}, {"Library/__pycache__"});
    project("dot-cabal", {".cabal"}, {"dist-newstyle/__pycache__"});
    // Nothing in git's own folder is build output, whatever stands there.
    project(".git", {"pom.xml", "build.gradle", "composer.json"}, {"target", "build", "vendor"});
    project(".git/modules/m", {}, {".ipynb_checkpoints", "__pycache__"});

    auto r = scan(home);
    EXPECT_EQ(found(r, home), (std::vector<std::string>{
                                  ".NET intermediates: dotnet-game/obj",
                                  "CMake build tree: cmake-build/CMakeFiles",
                                  "Cabal build output: cabal-project/dist-newstyle",
                                  "Cabal build output: cabal/dist-newstyle",
                                  "Godot import cache: godot/.godot",
                                  "Gradle build output: gradle-kts/build",
                                  "Gradle build output: gradle/build",
                                  "Gradle project cache: gradle-kts/.gradle",
                                  "Gradle project cache: gradle/.gradle",
                                  "Haskell Stack build output: stack/.stack-work",
                                  "Jupyter checkpoints: notes/nb/.ipynb_checkpoints",
                                  "Maven build output: maven/target",
                                  "PHP Composer packages: php/vendor",
                                  "Python bytecode: dot-cabal/dist-newstyle/__pycache__",
                                  "Python bytecode: go/vendor/__pycache__",
                                  "Python bytecode: make/build/__pycache__",
                                  "Python bytecode: no-unity/Library/__pycache__",
                                  "Rust build output: both/target",
                                  "Rust build output: rust/target",
                                  "Swift build output: swift/.build",
                                  "Unity project caches: game/Library",
                                  "Unity project caches: game/Temp",
                                  "Unity project caches: game/obj",
                              }));
    // One group per kind, whichever folder name found it.
    std::map<std::string, std::size_t> sizes;
    for (const auto& g : r.groups) sizes[g.kind] = g.items.size();
    EXPECT_EQ(sizes["Unity project caches"], 3u);
    EXPECT_EQ(sizes["Rust build output"], 2u);
    EXPECT_EQ(sizes["Maven build output"], 1u);
    const JunkItem* php = item_at(r, home.path("php/vendor"));
    ASSERT_NE(php, nullptr);
    EXPECT_TRUE(php->refetch);
    EXPECT_EQ(php->note, "Installed Composer packages. Refetched by composer install.");
}

TEST(DeveloperJunkScan, AWalkStartedInsideGitsFolderReportsNothing) {
    TempTree home;
    project_file(home, "repo/.git/hooks/__pycache__");
    project_file(home, "repo/__pycache__");
    EXPECT_TRUE(found(scan(home, home.path("repo/.git")), home).empty());
    EXPECT_TRUE(found(scan(home, home.path("repo/.git/hooks")), home).empty());
    EXPECT_EQ(found(scan(home, home.path("repo/.git/..")), home),
              (std::vector<std::string>{"Python bytecode: repo/.git/../__pycache__"}));
}

TEST(DeveloperJunkScan, FindsMatchesSixLevelsBelowTheRootButNotSeven) {
    TempTree t;
    project_file(t, "proj/a/b/c/d/e/node_modules");
    t.file("proj/a/b/c/d/e/package.json", 1);
    project_file(t, "proj/a/b/c/d/e/f/node_modules");
    t.file("proj/a/b/c/d/e/f/package.json", 1);
    project_file(t, "proj/a/b/c/d/e/f/__pycache__");
    TempTree home;
    auto r = scan(home, t.path("proj"));
    EXPECT_EQ(found(r, t), (std::vector<std::string>{"node_modules: proj/a/b/c/d/e/node_modules"}));
}

TEST(DeveloperJunkScan, WalkOrderFollowsTheListingNotTheTiming) {
    // Many matches at several depths; the answer must be each folder's own matches in listing
    // order followed by those of the folders it entered, which a plain recursive walk gives.
    TempTree t;
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 6; ++b) {
            auto p = "p" + std::to_string(a) + "/q" + std::to_string(b);
            project_file(t, p + "/__pycache__");
            if ((a + b) % 3 == 0) project_file(t, p + "/deeper/.venv");
            if (b % 2 == 0) project_file(t, "p" + std::to_string(a) + "/.vs");
        }
    std::vector<std::string> expected;
    std::function<void(const fs::path&, int)> reference = [&](const fs::path& dir, int depth) {
        if (depth == 0) return;
        std::vector<fs::directory_entry> entries;
        for (const auto& e : fs::directory_iterator(dir)) entries.push_back(e);
        std::vector<fs::path> enter;
        for (const auto& e : entries) {
            if (e.is_symlink() || !e.is_directory()) continue;
            auto name = e.path().filename().string();
            if (name == "__pycache__" || name == ".venv" || name == ".vs")
                expected.push_back(e.path().string());
            else
                enter.push_back(e.path());
        }
        for (const auto& p : enter) reference(p, depth - 1);
    };
    reference(t.root(), kProjectWalkDepth);

    for (int run = 0; run < 5; ++run) {
        std::vector<std::string> got;
        for (const auto& m : walk_for_projects(t.root(), linux_junk_rules())) got.push_back(m.path);
        ASSERT_EQ(got, expected);
    }
}

TEST(DeveloperJunkScan, ReportsFixedLocationsOnlyWhenTheyHoldBytes) {
    TempTree home;
    home.file(".npm/_cacache/index", 300);
    home.dir(".cache/pip");                       // empty
    home.file(".cargo/registry/empty.crate", 0);  // only zero-byte files
    home.file(".m2/repository", 50);              // a file where a folder should be
    home.file(".cache/go-build/a", 20);
    auto r = scan(home);
    EXPECT_EQ(found(r, home), (std::vector<std::string>{"Go build cache: .cache/go-build",
                                                        "npm cache: .npm/_cacache"}));
    EXPECT_EQ(r.total, 320u);
    ASSERT_EQ(r.groups.size(), 2u);
    EXPECT_EQ(r.groups[0].kind, "npm cache");
    EXPECT_EQ(r.groups[0].note, "npm's download cache. Refilled on the next install.");
    EXPECT_TRUE(r.groups[0].refetch);
    EXPECT_EQ(r.groups[0].items[0].path, under_home(home, ".npm/_cacache"));
    EXPECT_EQ(r.groups[0].items[0].file_count, 1u);
    EXPECT_FALSE(r.groups[1].refetch);
}

TEST(DeveloperJunkScan, AFixedLocationThatIsALinkIsMeasuredAsTheLinkItself) {
    TempTree home;
    TempTree elsewhere;
    elsewhere.file("store/big", 5000);
    home.dir(".cache");
    const std::string target = elsewhere.path("store");
    home.symlink(".cache/pip", target);
    auto r = scan(home);
    const JunkItem* pip = item_at(r, under_home(home, ".cache/pip"));
    // The link is followed only to see that a folder stands there; its contents live elsewhere
    // and are not what removing the link frees. A link that takes no bytes of its own (as on
    // Windows) frees nothing and is not reported.
    const std::uint64_t own = testing::link_length(home.path(".cache/pip"));
    if (own == 0) {
        EXPECT_EQ(pip, nullptr);
        EXPECT_EQ(r.total, 0u);
        return;
    }
    ASSERT_NE(pip, nullptr);
    EXPECT_EQ(pip->size, own);
    EXPECT_LT(pip->size, 5000u);
    EXPECT_EQ(pip->file_count, 1u);
}

TEST(DeveloperJunkScan, GroupsTwoLocationsOfOneKindLargestFirst) {
    TempTree home;
    home.file(".local/share/NuGet/http-cache/a", 10);
    home.file(".local/share/NuGet/v3-cache/a", 40);
    auto r = scan(home);
    ASSERT_EQ(r.groups.size(), 1u);
    EXPECT_EQ(r.groups[0].kind, "NuGet HTTP cache");
    EXPECT_EQ(r.groups[0].total, 50u);
    ASSERT_EQ(r.groups[0].items.size(), 2u);
    EXPECT_EQ(r.groups[0].items[0].path, under_home(home, ".local/share/NuGet/v3-cache"));
    EXPECT_EQ(r.groups[0].items[1].path, under_home(home, ".local/share/NuGet/http-cache"));
}

TEST(DeveloperJunkScan, WindowsTablesJoinEveryNameBySeparatorAndReportNestedFoldersOnce) {
    TempTree home;
    home.file("AppData/Roaming/npm-cache/x", 5);
    home.file("AppData/Local/npm-cache/x", 9);
    home.file("AppData/Local/Temp/NuGetScratch/x", 100);
    home.file("AppData/Local/Temp/other", 1);
    auto r = scan(home, "", windows_junk_rules());
    // NuGetScratch's row comes before Temp's, so the folder inside is the one reported: the same
    // bytes are never offered twice.
    ASSERT_EQ(r.groups.size(), 2u);
    EXPECT_EQ(r.groups[0].kind, "NuGet scratch");
    EXPECT_EQ(r.groups[0].total, 100u);
    EXPECT_EQ(r.groups[0].items[0].path, under_home(home, "AppData/Local/Temp/NuGetScratch"));
    EXPECT_EQ(r.groups[1].kind, "npm cache");
    ASSERT_EQ(r.groups[1].items.size(), 2u);
    EXPECT_EQ(r.groups[1].items[0].path, under_home(home, "AppData/Local/npm-cache"));
    EXPECT_EQ(r.groups[1].items[1].path, under_home(home, "AppData/Roaming/npm-cache"));
    // One separator throughout, whichever system reads it.
    const char other = testing::separator == '/' ? '\\' : '/';
    for (const auto& g : r.groups)
        for (const auto& i : g.items) EXPECT_EQ(i.path.find(other), std::string::npos) << i.path;
    EXPECT_EQ(r.total, 100u + 14u);
}

TEST(DeveloperJunkScan, AFolderInsideAnotherFoundFolderIsReportedOnce) {
    TempTree home;
    // A home with a Gradle build at its top: ~/.gradle is a project cache by its marker, but its
    // caches and distributions are fixed locations, which come first.
    home.file("build.gradle", 1);
    home.file(".gradle/caches/modules/a", 50);
    home.file(".gradle/wrapper/dists/gradle-8/b", 70);
    home.file(".gradle/8.5/fileHashes/c", 3);
    // A project inside an editor's extensions: the extensions folder holds it.
    home.file(".vscode/extensions/ext/package.json", 2);
    project_file(home, ".vscode/extensions/ext/node_modules");
    auto r = scan(home);
    EXPECT_EQ(found(r, home), (std::vector<std::string>{
                                  "Gradle cache: .gradle/caches",
                                  "Gradle distributions: .gradle/wrapper/dists",
                                  "VS Code extensions: .vscode/extensions",
                              }));
    EXPECT_EQ(r.total, 50u + 70u + 2u + 1u);
}

TEST(DeveloperJunkScan, OneItemPerTreeKeepsTheFirstOfFoldersLyingOneInsideTheOther) {
    struct Case {
        std::vector<std::string> paths;  // in the order found
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {{"/h/.gradle/caches", "/h/.gradle"}, {"/h/.gradle/caches"}},
        {{"/h/.gradle", "/h/.gradle/caches", "/h/.gradle/wrapper/dists"}, {"/h/.gradle"}},
        {{"/h/a/b", "/h/a/b"}, {"/h/a/b"}},
        // Names that only begin alike lie side by side.
        {{"/h/a/b", "/h/a/bc", "/h/a/b-c", "/h/a/b.c"},
         {"/h/a/b", "/h/a/bc", "/h/a/b-c", "/h/a/b.c"}},
        {{"/h/a/b/c", "/h/a/bc", "/h/a/b"}, {"/h/a/b/c", "/h/a/bc"}},
        {{"/h/x/y/z", "/h/x/q", "/h/x"}, {"/h/x/y/z", "/h/x/q"}},
        {{"/h/p", "/h/p/q/r", "/h/s"}, {"/h/p", "/h/s"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<JunkItem> items;
        for (const auto& p : c.paths)
            items.push_back(JunkItem{p, "k", 1, 1, "", false, 1, std::nullopt});
        std::vector<std::string> kept;
        for (const auto& i : one_item_per_tree(std::move(items))) kept.push_back(i.path);
        EXPECT_EQ(kept, c.kept) << (c.paths.empty() ? "" : c.paths.front());
    }
}

// Every Python virtual environment has a pyvenv.cfg at its top, whatever it is called; conda's
// environments have conda-meta/history. Each is reported whole, and nothing inside it is.
TEST(DeveloperJunkScan, FindsEveryEnvironmentByWhatItHolds) {
    TempTree home;
    const auto venv = [&](const std::string& rel) {
        home.file(rel + "/pyvenv.cfg", 120);
        project_file(home, rel + "/lib/python3.11/site-packages/__pycache__");
    };
    venv("a/venv");
    venv("b/env");
    venv("c/.venv");
    venv("d/.tox/py311");
    venv("deep/1/2/3/4/myenv");  // six levels down, the deepest the walk reports
    // Without it a venv is an ordinary folder, searched further; so is one whose pyvenv.cfg is a
    // folder or too large to be Python's.
    project_file(home, "e/venv/lib/__pycache__");
    home.dir("f/venv/pyvenv.cfg");
    project_file(home, "f/venv/__pycache__");
    home.file("g/venv/pyvenv.cfg", kMostPyvenvCfgBytes + 1);
    project_file(home, "g/venv/__pycache__");
    // conda's named environments; not its own installation, nor the same file elsewhere.
    const auto conda = [&](const std::string& rel) {
        home.file(rel + "/conda-meta/history", 300);
        project_file(home, rel + "/lib/python3.12/__pycache__");
    };
    conda("miniconda3/envs/ml");
    conda("anaconda3/envs/web");
    conda(".conda/envs/tools");
    home.file("miniconda3/conda-meta/history", 10);
    home.file("miniconda3/pkgs/x", 10);
    conda("work/envs/other");

    const std::vector<std::string> expected{
        "Conda environment: .conda/envs/tools",
        "Conda environment: anaconda3/envs/web",
        "Conda environment: miniconda3/envs/ml",
        "Python bytecode: e/venv/lib/__pycache__",
        "Python bytecode: f/venv/__pycache__",
        "Python bytecode: g/venv/__pycache__",
        "Python bytecode: work/envs/other/lib/python3.12/__pycache__",
        "Python virtualenv: a/venv",
        "Python virtualenv: b/env",
        "Python virtualenv: c/.venv",
        "Python virtualenv: d/.tox/py311",
        "Python virtualenv: deep/1/2/3/4/myenv",
    };
    EXPECT_EQ(found(scan(home), home), expected);
    EXPECT_EQ(found(scan(home, "", windows_junk_rules()), home), expected);
    const auto r = scan(home);
    const JunkItem* ml = item_at(r, home.path("miniconda3/envs/ml"));
    ASSERT_NE(ml, nullptr);
    EXPECT_EQ(ml->size, 300u + 1u);
    EXPECT_TRUE(ml->refetch);
}

TEST(DeveloperJunkScan, NuGetGroupTakesTheNoteOfItsFirstItem) {
    TempTree home;
    project_file(home, "sln/packages");
    home.file("sln/packages.config", 1);
    auto only_project = scan(home);
    ASSERT_EQ(only_project.groups.size(), 1u);
    EXPECT_EQ(only_project.groups[0].note, "Restored .NET packages. Refetched by dotnet restore.");

    home.file(".nuget/packages/x", 1);
    auto both = scan(home);
    ASSERT_EQ(both.groups.size(), 1u);
    EXPECT_EQ(both.groups[0].kind, "NuGet packages");
    EXPECT_EQ(both.groups[0].note, "Downloaded .NET packages. Refetched on the next restore.");
    EXPECT_EQ(both.groups[0].items.size(), 2u);
    // Equal sizes: the fixed location stays before the project folder.
    EXPECT_EQ(both.groups[0].items[0].path, under_home(home, ".nuget/packages"));
}

TEST(DeveloperJunkScan, GroupingKeepsFirstAppearanceOnTies) {
    auto item = [](std::string kind, std::string path, std::uint64_t size, std::string note) {
        return JunkItem{std::move(path), std::move(kind), size, 1, std::move(note), false,
                        size,            std::nullopt};
    };
    auto groups = group_junk_items({
        item("B", "b1", 5, "first B"),
        item("A", "a1", 10, "first A"),
        item("B", "b2", 5, "second B"),
        item("C", "c1", 3, "C"),
        item("C", "c2", 7, "C"),
    });
    ASSERT_EQ(groups.size(), 3u);
    // B and C tie at 10 with A; B appeared first, then A, then C.
    EXPECT_EQ(groups[0].kind, "B");
    EXPECT_EQ(groups[1].kind, "A");
    EXPECT_EQ(groups[2].kind, "C");
    EXPECT_EQ(groups[0].note, "first B");
    EXPECT_EQ(groups[0].items[0].path, "b1");
    EXPECT_EQ(groups[0].items[1].path, "b2");
    EXPECT_EQ(groups[2].items[0].path, "c2");
    EXPECT_EQ(groups[2].total, 10u);
    EXPECT_TRUE(group_junk_items({}).empty());
}

TEST(DeveloperJunkScan, RootNamesTheWalkWhileCachesStayUnderHome) {
    TempTree home;
    TempTree other;
    home.file(".cache/pip/x", 3);
    project_file(home, "in-home/__pycache__");
    project_file(other, "proj/__pycache__");
    EXPECT_EQ(found(scan(home, other.root()), other),
              (std::vector<std::string>{"Python bytecode: proj/__pycache__",
                                        "pip cache: " + under_home(home, ".cache/pip")}));
    EXPECT_EQ(found(scan(home, other.path("missing")), home),
              (std::vector<std::string>{"pip cache: .cache/pip"}));
    EXPECT_EQ(found(scan(home), home),
              (std::vector<std::string>{"Python bytecode: in-home/__pycache__",
                                        "pip cache: .cache/pip"}));
}

TEST(DeveloperJunkScan, NothingFoundAnswersEmptyGroups) {
    TempTree home;
    home.file("notes.txt", 10);
    auto r = scan(home);
    EXPECT_TRUE(r.groups.empty());
    EXPECT_EQ(r.total, 0u);

    // A home folder that is named but gone is passed over the same way.
    auto gone = scan_developer_junk("", home.path("gone"), linux_junk_rules());
    ASSERT_TRUE(gone.has_value());
    EXPECT_TRUE(gone->groups.empty());
}

TEST(DeveloperJunkScan, FailsWithoutAHomeFolderEvenWithARoot) {
    TempTree t;
    auto r = scan_developer_junk(t.root(), std::nullopt, linux_junk_rules());
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "No home directory");
}

}  // namespace
}  // namespace quillbay
