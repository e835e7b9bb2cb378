#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/devjunk/developer_junk_rules.hpp"
#include "core/devjunk/environment_rules.hpp"
#include "core/devjunk/junk_rules.hpp"
#include "core/devjunk/project_rule_match.hpp"

namespace quillbay {
namespace {

TEST(JunkRules, WindowsTablesHoldEveryRowInOrder) {
    const auto& t = windows_junk_rules();
    ASSERT_EQ(t.locations.size(), 34u);
    // The written twelve, then the environments known by what they hold.
    ASSERT_EQ(t.project_rules.size(), 14u);
    ASSERT_EQ(t.walk_exclusions.size(), 15u);

    EXPECT_EQ(t.locations[0].relative_path, "AppData/Roaming/npm-cache");
    EXPECT_EQ(t.locations[13].note,
              "Downloaded Go modules. Refetched by go build. Stored read only, so use go clean "
              "-modcache.");
    EXPECT_EQ(t.locations[19].relative_path, "AppData/Local/Temp/NuGetScratch");
    EXPECT_FALSE(t.locations[19].refetch);
    EXPECT_EQ(t.locations[25].relative_path, "AppData/Local/Temp");
    EXPECT_EQ(t.locations[33].relative_path, "AppData/Local/Unity/cache");
    EXPECT_EQ(t.locations[33].label, "Unity cache");

    EXPECT_EQ(t.project_rules[0].name, "node_modules");
    EXPECT_EQ(t.project_rules[0].marker, "package.json");
    EXPECT_EQ(t.project_rules[5].name, "__pycache__");
    EXPECT_FALSE(t.project_rules[5].marker.has_value());
    EXPECT_EQ(t.project_rules[11].name, "packages");
    EXPECT_EQ(t.project_rules[11].note, "Restored .NET packages. Refetched by dotnet restore.");
    EXPECT_EQ(t.project_rules[12].label, "Python virtualenv");
    EXPECT_EQ(t.project_rules[13].label, "Conda environment");

    EXPECT_EQ(t.walk_exclusions.front(), ".m2");
    EXPECT_EQ(t.walk_exclusions.back(), "Application Data");
}

// The page shows a group's note and refetch from its first item, so rows that share a label
// must agree on both, except where a label deliberately spans a cache and a project folder.
void expect_shared_labels_agree(const JunkRuleTables& t, std::string_view allowed_to_differ) {
    std::map<std::string_view, std::tuple<std::string_view, bool>> seen;
    auto check = [&](std::string_view label, std::string_view note, bool refetch) {
        auto [it, fresh] = seen.emplace(label, std::tuple{note, refetch});
        if (fresh || label == allowed_to_differ) return;
        EXPECT_EQ(std::get<0>(it->second), note) << label;
        EXPECT_EQ(std::get<1>(it->second), refetch) << label;
    };
    for (const auto& l : t.locations) check(l.label, l.note, l.refetch);
    for (const auto& r : t.project_rules) check(r.label, r.note, r.refetch);
}

TEST(JunkRules, RowsSharingALabelAgreeExceptNuGetPackages) {
    expect_shared_labels_agree(windows_junk_rules(), "NuGet packages");
    expect_shared_labels_agree(linux_junk_rules(), "NuGet packages");
}

TEST(JunkRules, LocationsAreUniqueAndEveryRuleCanClaim) {
    for (const auto* t : {&windows_junk_rules(), &linux_junk_rules()}) {
        std::set<std::string_view> paths;
        for (const auto& l : t->locations)
            EXPECT_TRUE(paths.insert(l.relative_path).second) << l.relative_path;
        // A rule without a marker claims every folder of its name, so a later rule of that name
        // would never be reached.
        std::set<std::string_view> claim_all;
        for (const auto& r : t->project_rules) {
            EXPECT_FALSE(claim_all.contains(r.name)) << r.name << " is never reached";
            if (!r.marker && !r.inside) claim_all.insert(r.name);
            // A rule known by what a folder holds has no name, and one with no name has to be.
            EXPECT_EQ(r.name.empty(), r.inside.has_value()) << r.label;
        }
    }
    std::set<std::string_view> windows_names;
    for (const auto& r : windows_junk_rules().project_rules)
        if (!r.name.empty()) {
            EXPECT_TRUE(windows_names.insert(r.name).second) << r.name;
        }
}

TEST(JunkRules, LinuxMarkersAreRegularFilesOrRealFolders) {
    for (const auto& r : linux_junk_rules().project_rules) {
        if (!r.marker) continue;
        EXPECT_NE(r.marker->kind, MarkerKind::any) << r.name;
        EXPECT_FALSE(r.marker->names[0].empty()) << r.name;
        for (auto name : r.marker->names)
            EXPECT_LE(std::ranges::count(name, '*'), 1) << r.name << " " << name;
    }
    // What stands inside an environment is a regular file on every system.
    for (const auto* t : {&windows_junk_rules(), &linux_junk_rules()})
        for (const auto& r : t->project_rules)
            if (r.inside) {
                EXPECT_EQ(r.inside->kind, MarkerKind::file) << r.label;
            }
    for (const auto& r : windows_junk_rules().project_rules) {
        if (!r.marker) continue;
        EXPECT_EQ(r.marker->kind, MarkerKind::any) << r.name;
        EXPECT_TRUE(r.marker->names[1].empty()) << r.name;
        EXPECT_FALSE(r.unless.has_value()) << r.name;
    }
}

TEST(JunkRules, LinuxTablesKeepTheWindowsTextsForTheSameTools) {
    const auto& win = windows_junk_rules();
    const auto& lin = linux_junk_rules();
    ASSERT_EQ(lin.locations.size(), 39u);
    ASSERT_EQ(lin.project_rules.size(), 40u);
    ASSERT_EQ(lin.walk_exclusions.size(), 15u);

    std::map<std::string_view, const CacheLocation*> windows_by_label;
    for (const auto& l : win.locations) windows_by_label.emplace(l.label, &l);
    int shared = 0;
    for (const auto& l : lin.locations) {
        auto it = windows_by_label.find(l.label);
        if (it == windows_by_label.end()) continue;
        ++shared;
        EXPECT_EQ(it->second->refetch, l.refetch) << l.label;
        if (l.label == "Docker disk") {
            EXPECT_EQ(l.note, "Rootless Docker's images and volumes. Prune inside Docker first.");
        } else {
            EXPECT_EQ(it->second->note, l.note) << l.label;
        }
    }
    EXPECT_EQ(shared, 31);

    // The environments known by what they hold close both tables, the same rows.
    constexpr std::size_t known_inside = 2;
    for (std::size_t i = 1; i <= known_inside; ++i) {
        const ProjectRule& w = win.project_rules[win.project_rules.size() - i];
        const ProjectRule& l = lin.project_rules[lin.project_rules.size() - i];
        EXPECT_EQ(w.label, l.label);
        EXPECT_EQ(w.inside, l.inside);
        EXPECT_EQ(w.in_home_folders, l.in_home_folders);
    }
    // The Windows project rules known by name come first, with their texts and marker names; on
    // Linux the marker must be a regular file, where Windows takes an entry of any kind.
    for (std::size_t i = 0; i < win.project_rules.size() - known_inside; ++i) {
        EXPECT_EQ(lin.project_rules[i].name, win.project_rules[i].name);
        EXPECT_EQ(lin.project_rules[i].label, win.project_rules[i].label);
        EXPECT_EQ(lin.project_rules[i].note, win.project_rules[i].note);
        EXPECT_EQ(lin.project_rules[i].marker.has_value(), win.project_rules[i].marker.has_value());
        if (win.project_rules[i].marker) {
            EXPECT_EQ(lin.project_rules[i].marker->names, win.project_rules[i].marker->names);
            EXPECT_EQ(lin.project_rules[i].marker->kind, MarkerKind::file);
        }
        EXPECT_EQ(lin.project_rules[i].refetch, win.project_rules[i].refetch);
    }
#ifdef _WIN32
    EXPECT_EQ(&developer_junk_rules(), &windows_junk_rules());
#else
    EXPECT_EQ(&developer_junk_rules(), &linux_junk_rules());
#endif
}

TEST(JunkRules, LookupsCompareWholeNamesExactly) {
    struct Case {
        std::string_view name;
        std::string_view rule;  // "" when no rule answers
        bool windows_excluded;
        bool linux_excluded;
    };
    const Case cases[] = {
        {"node_modules", "node_modules", false, false},
        {"Node_Modules", "", false, false},
        {"node_modules ", "", false, false},
        {"node_module", "", false, false},
        {"target", "target", false, false},
        {"venv", "venv", false, false},
        {"AppData", "", true, false},
        {"appdata", "", false, false},
        {".git", "", true, true},
        {".GIT", "", false, false},
        {".cache", "", false, true},
        {"snap", "", false, true},
        {"$Recycle.Bin", "", true, false},
        {"", "", false, false},
    };
    for (const auto& c : cases) {
        for (const auto* t : {&windows_junk_rules(), &linux_junk_rules()}) {
            const ProjectRule* rule = project_rule_named(*t, c.name);
            if (c.rule.empty()) {
                EXPECT_EQ(rule, nullptr) << c.name;
            } else {
                ASSERT_NE(rule, nullptr) << c.name;
                EXPECT_EQ(rule->name, c.rule);
            }
        }
        EXPECT_EQ(is_walk_exclusion(windows_junk_rules(), c.name), c.windows_excluded) << c.name;
        EXPECT_EQ(is_walk_exclusion(linux_junk_rules(), c.name), c.linux_excluded) << c.name;
    }
    ASSERT_NE(project_rule_named(linux_junk_rules(), ".terraform"), nullptr);
    EXPECT_EQ(project_rule_named(windows_junk_rules(), ".terraform"), nullptr);
}

struct MatchCase {
    std::string_view candidate;
    std::vector<BesideEntry> beside;
    std::string_view label;  // "" when no rule claims the folder
};

// Checks each case as the walk asks: once with everything beside the candidate, and once with
// only the entries `may_mark` keeps, which must not change the answer.
void expect_claims(const JunkRuleTables& tables, const std::vector<MatchCase>& cases) {
    for (const auto& c : cases) {
        std::vector<BesideEntry> kept;
        std::ranges::copy_if(c.beside, std::back_inserter(kept),
                             [&](const BesideEntry& e) { return may_mark(tables, e.name); });
        const std::vector<BesideEntry>* lists[] = {&c.beside, &kept};
        for (const auto* beside : lists) {
            const ProjectRule* rule = project_rule_for(tables, c.candidate, *beside);
            std::string_view label = rule ? rule->label : "";
            EXPECT_EQ(label, c.label) << c.candidate << " with " << c.beside.size() << " beside"
                                      << (beside == &kept ? ", marker names only" : "");
            if (rule) {
                EXPECT_EQ(rule->name, c.candidate);
            }
        }
    }
}

constexpr auto file = BesideKind::file;
constexpr auto folder = BesideKind::folder;
constexpr auto other = BesideKind::other;  // a link, a pipe, a socket, or unreadable

TEST(ProjectRuleMatch, LinuxTheFirstRuleWhoseMarkerStandsBesideDecides) {
    expect_claims(
        linux_junk_rules(),
        {
            // One name, several tools: table order decides when both markers stand there.
            {"target", {{"Cargo.toml", file}}, "Rust build output"},
            {"target", {{"README.md", file}, {"pom.xml", file}}, "Maven build output"},
            {"target", {{"pom.xml", file}, {"Cargo.toml", file}}, "Rust build output"},
            {"target", {{"src", folder}, {"Makefile", file}}, ""},
            {"target", {}, ""},
            // A file marker must be a readable regular file.
            {"target", {{"pom.xml", other}}, ""},
            {"target", {{"pom.xml", folder}}, ""},
            {"node_modules", {{"package.json", folder}}, ""},
            {"node_modules", {{"package.json", other}}, ""},
            {"node_modules", {{"package.json", file}}, "node_modules"},
            // Any of several names will do; nothing else will.
            {"build", {{"build.gradle", file}}, "Gradle build output"},
            {"build", {{"build.gradle.kts", file}}, "Gradle build output"},
            {"build", {{"settings.gradle", file}}, "Gradle build output"},
            {"build", {{"settings.gradle.kts", file}}, "Gradle build output"},
            {"build", {{"CMakeLists.txt", file}, {"Makefile", file}, {"setup.py", file}}, ""},
            {"build", {{"build.gradle.bak", file}, {"gradle", folder}, {"gradlew", file}}, ""},
            {"build", {{"build.gradle", other}}, ""},
            {".gradle", {{"settings.gradle.kts", file}}, "Gradle project cache"},
            {".gradle", {}, ""},
            // A name pattern: "*" stands for at least one character.
            {"dist-newstyle", {{"app.cabal", file}}, "Cabal build output"},
            {"dist-newstyle", {{"cabal.project", file}}, "Cabal build output"},
            {"dist-newstyle", {{".cabal", file}, {"app.cabal.orig", file}}, ""},
            {"dist-newstyle", {{"app.cabal", other}}, ""},
            // Go's vendored sources stay whatever else stands there, even a link named go.mod.
            {"vendor", {{"composer.json", file}}, "PHP Composer packages"},
            {"vendor", {{"composer.json", file}, {"go.mod", file}}, ""},
            {"vendor", {{"go.mod", other}, {"composer.json", file}}, ""},
            {"vendor", {{"go.mod", file}}, ""},
            // A folder marker must be a real, readable folder.
            {"Library", {{"ProjectSettings", folder}}, "Unity project caches"},
            {"Temp", {{"ProjectSettings", folder}}, "Unity project caches"},
            {"Library", {{"ProjectSettings", file}}, ""},
            {"Library", {{"ProjectSettings", other}}, ""},
            {"obj", {{"ProjectSettings", folder}}, "Unity project caches"},
            {"obj",
             {{"ProjectSettings", folder}, {"Directory.Build.props", file}},
             ".NET intermediates"},
            {"obj", {{"App.csproj", file}}, ""},
            {".build", {{"Package.swift", file}}, "Swift build output"},
            {".stack-work", {{"stack.yaml", file}}, "Haskell Stack build output"},
            {".godot", {{"project.godot", file}}, "Godot import cache"},
            {"CMakeFiles", {{"CMakeCache.txt", file}}, "CMake build tree"},
            {"CMakeFiles", {{"CMakeLists.txt", file}}, ""},
            {".ipynb_checkpoints", {}, "Jupyter checkpoints"},
            {"__pycache__", {{"x", other}}, "Python bytecode"},
            // Names compare exactly.
            {"Build", {{"build.gradle", file}}, ""},
            {"target", {{"POM.xml", file}}, ""},
            {"library", {{"ProjectSettings", folder}}, ""},
        });
}

TEST(ProjectRuleMatch, WindowsMarkersAreEntriesOfAnyKindAndItsRulesStayAsTheyWere) {
    expect_claims(windows_junk_rules(),
                  {
                      {"node_modules", {{"package.json", file}}, "node_modules"},
                      {"node_modules", {{"package.json", folder}}, "node_modules"},
                      {"node_modules", {{"package.json", other}}, "node_modules"},
                      {"target", {{"Cargo.toml", file}}, "Rust build output"},
                      {"target", {{"pom.xml", file}}, ""},
                      {"build", {{"build.gradle", file}}, ""},
                      {"obj", {{"ProjectSettings", folder}}, ""},
                      {"obj", {{"Directory.Build.props", folder}}, ".NET intermediates"},
                      {"vendor", {{"composer.json", file}}, ""},
                      {".vs", {}, "Visual Studio cache"},
                  });
}

// Environments are known by what stands at their top, whatever they are called; conda's only in
// the folders conda makes them in. Rules known by name come first.
TEST(ProjectRuleMatch, EnvironmentsAreKnownByWhatTheyHold) {
    struct InsideCase {
        std::string_view candidate;
        std::vector<BesideEntry> beside;
        std::vector<BesideEntry> inside;
        std::optional<std::string_view> parent_in_home;
        std::string_view label;  // "" when no rule claims the folder
    };
    const BesideEntry cfg{"pyvenv.cfg", file, 180};
    const BesideEntry history{"conda-meta/history", file, 9000};
    const InsideCase cases[] = {
        {"venv", {}, {cfg}, std::nullopt, "Python virtualenv"},
        {"env", {}, {cfg}, std::nullopt, "Python virtualenv"},
        {"py311", {}, {cfg}, "proj/.tox", "Python virtualenv"},
        {"target", {}, {cfg}, std::nullopt, "Python virtualenv"},
        {"venv", {}, {}, std::nullopt, ""},
        {"venv", {}, {{"pyvenv.cfg", folder}}, std::nullopt, ""},
        {"venv", {}, {{"pyvenv.cfg", other}}, std::nullopt, ""},  // a link or a pipe
        {"venv",
         {},
         {{"pyvenv.cfg", file, kMostPyvenvCfgBytes}},
         std::nullopt,
         "Python virtualenv"},
        {"venv", {}, {{"pyvenv.cfg", file, kMostPyvenvCfgBytes + 1}}, std::nullopt, ""},
        {"venv", {}, {{"pyvenv.cfg.bak", file}, {"lib/pyvenv.cfg", file}}, std::nullopt, ""},
        // A rule that knows the folder by its name claims it first.
        {"node_modules", {{"package.json", file}}, {cfg}, std::nullopt, "node_modules"},
        {"ml", {}, {history}, "miniconda3/envs", "Conda environment"},
        {"ml", {}, {history}, "anaconda3/envs", "Conda environment"},
        {"ml", {}, {history}, ".conda/envs", "Conda environment"},
        {"ml", {}, {history, cfg}, ".conda/envs", "Python virtualenv"},
        // conda's own installation holds the same file, as may any folder elsewhere.
        {"miniconda3", {}, {history}, "", ""},
        {"ml", {}, {history}, "work/envs", ""},
        {"ml", {}, {history}, "miniconda3/envs/ml", ""},
        {"ml", {}, {history}, std::nullopt, ""},
        {"ml", {}, {{"conda-meta/history", folder}}, "miniconda3/envs", ""},
        {"ml", {}, {{"conda-meta/history", other}}, "miniconda3/envs", ""},
        {"ml", {}, {}, "miniconda3/envs", ""},
    };
    for (const auto* t : {&windows_junk_rules(), &linux_junk_rules()})
        for (const auto& c : cases) {
            const ProjectRule* rule =
                project_rule_for(*t, c.candidate, c.beside, c.inside, c.parent_in_home);
            EXPECT_EQ(rule ? rule->label : "", c.label)
                << c.candidate << " in " << c.parent_in_home.value_or("(elsewhere)")
                << (t == &windows_junk_rules() ? ", Windows" : ", Linux");
        }

    // What the walk looks for inside a candidate, by where the candidate stands.
    using Names = std::vector<std::string_view>;
    EXPECT_EQ(inside_marker_names(linux_junk_rules(), std::nullopt), Names{"pyvenv.cfg"});
    EXPECT_EQ(inside_marker_names(linux_junk_rules(), "miniconda3"), Names{"pyvenv.cfg"});
    EXPECT_EQ(inside_marker_names(windows_junk_rules(), ".conda/envs"),
              (Names{"pyvenv.cfg", "conda-meta/history"}));
}

}  // namespace
}  // namespace quillbay
