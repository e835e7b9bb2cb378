/*
 * Pins the Windows and Linux junk rule tables as data, and checks the lookups that search them.
 * Row counts and a few picked rows catch rows that were lost or moved, while other tests hold
 * whole tables to rules: no repeated names or paths, and the same texts under the same label. The
 * Linux table is also measured against the Windows one, so an edit to a Windows row may need the
 * same edit there. The tests only read the tables and share no state, so their order does not
 * matter.
 */
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include <gtest/gtest.h>

#include "core/devjunk/junk_rules.hpp"
#include "core/platform/developer_junk_rules.hpp"

namespace quillbay {
namespace {

TEST(JunkRules, WindowsTablesHoldEveryRowInOrder) {
    const auto& t = windows_junk_rules();
    // The counts are asserted, not just expected, because the fixed indexes below would run past
    // the end of a shorter table.
    ASSERT_EQ(t.locations.size(), 34u);
    ASSERT_EQ(t.project_rules.size(), 12u);
    ASSERT_EQ(t.walk_exclusions.size(), 15u);

    // Picked rows from first to last show shifts that a count misses: if row 5 moved to the end,
    // the row now at 13 would sit at 12 and the check on 13 would fail.
    EXPECT_EQ(t.locations[0].relative_path, "AppData/Roaming/npm-cache");
    EXPECT_EQ(t.locations[13].note,
              "Downloaded Go modules. Refetched by go build. Stored read only, so use go clean "
              "-modcache.");
    EXPECT_EQ(t.locations[19].relative_path, "AppData/Local/Temp/NuGetScratch");
    EXPECT_FALSE(t.locations[19].refetch);
    // Locations may nest: this folder contains the one at index 19, so unique paths do not mean
    // separate folders.
    EXPECT_EQ(t.locations[25].relative_path, "AppData/Local/Temp");
    EXPECT_EQ(t.locations[33].relative_path, "AppData/Local/Unity/cache");
    EXPECT_EQ(t.locations[33].label, "Unity cache");

    EXPECT_EQ(t.project_rules[0].name, "node_modules");
    EXPECT_EQ(t.project_rules[0].marker, "package.json");
    EXPECT_EQ(t.project_rules[5].name, "__pycache__");
    EXPECT_FALSE(t.project_rules[5].marker.has_value());
    EXPECT_EQ(t.project_rules[11].name, "packages");
    EXPECT_EQ(t.project_rules[11].note, "Restored .NET packages. Refetched by dotnet restore.");

    EXPECT_EQ(t.walk_exclusions.front(), ".m2");
    EXPECT_EQ(t.walk_exclusions.back(), "Application Data");
}

// The page shows a group's note and refetch from its first item, so rows that share a label
// must agree on both, except where a label deliberately spans a cache and a project folder.
void expect_shared_labels_agree(const JunkRuleTables& t, std::string_view allowed_to_differ) {
    // Holds the note and refetch of the first row seen for each label. The views point into the
    // table's texts, so the table must outlive the map.
    std::map<std::string_view, std::tuple<std::string_view, bool>> seen;
    auto check = [&](std::string_view label, std::string_view note, bool refetch) {
        // emplace leaves an existing entry alone, so a third row with the same label is still
        // compared with the first, not the second.
        auto [it, fresh] = seen.emplace(label, std::tuple{note, refetch});
        if (fresh || label == allowed_to_differ) return;
        EXPECT_EQ(std::get<0>(it->second), note) << label;
        EXPECT_EQ(std::get<1>(it->second), refetch) << label;
    };
    // Both lists go through one map, so a project rule is also held to the texts of a location
    // with its label.
    for (const auto& l : t.locations) check(l.label, l.note, l.refetch);
    for (const auto& r : t.project_rules) check(r.label, r.note, r.refetch);
}

TEST(JunkRules, RowsSharingALabelAgreeExceptNuGetPackages) {
    expect_shared_labels_agree(windows_junk_rules(), "NuGet packages");
    expect_shared_labels_agree(linux_junk_rules(), "NuGet packages");
}

TEST(JunkRules, RuleNamesAndLocationsAreUnique) {
    for (const auto* t : {&windows_junk_rules(), &linux_junk_rules()}) {
        // The sets start empty for each table: a name may appear in both tables but not twice in
        // one.
        std::set<std::string_view> names, paths;
        for (const auto& r : t->project_rules) EXPECT_TRUE(names.insert(r.name).second) << r.name;
        for (const auto& l : t->locations)
            EXPECT_TRUE(paths.insert(l.relative_path).second) << l.relative_path;
    }
}

TEST(JunkRules, LinuxTablesKeepTheWindowsTextsForTheSameTools) {
    const auto& win = windows_junk_rules();
    const auto& lin = linux_junk_rules();
    ASSERT_EQ(lin.locations.size(), 39u);
    ASSERT_EQ(lin.project_rules.size(), 25u);
    ASSERT_EQ(lin.walk_exclusions.size(), 15u);

    std::map<std::string_view, const CacheLocation*> windows_by_label;
    // When several Windows locations share a label, the first one stays as the reference.
    for (const auto& l : win.locations) windows_by_label.emplace(l.label, &l);
    int shared = 0;
    for (const auto& l : lin.locations) {
        auto it = windows_by_label.find(l.label);
        if (it == windows_by_label.end()) continue;
        // Counts Linux rows, not distinct labels. A renamed label would simply be skipped above,
        // and only the total of 31 out of 39 would reveal it.
        ++shared;
        EXPECT_EQ(it->second->refetch, l.refetch) << l.label;
        // Only the note may differ for this label; its refetch was already compared above.
        if (l.label == "Docker disk") {
            EXPECT_EQ(l.note, "Rootless Docker's images and volumes. Prune inside Docker first.");
        } else {
            EXPECT_EQ(it->second->note, l.note) << l.label;
        }
    }
    EXPECT_EQ(shared, 31);

    // The Windows project rules come first, unchanged.
    for (std::size_t i = 0; i < win.project_rules.size(); ++i) {
        EXPECT_EQ(lin.project_rules[i].name, win.project_rules[i].name);
        EXPECT_EQ(lin.project_rules[i].label, win.project_rules[i].label);
        EXPECT_EQ(lin.project_rules[i].note, win.project_rules[i].note);
        // Two absent markers compare equal, but an absent one never equals a present one.
        EXPECT_EQ(lin.project_rules[i].marker, win.project_rules[i].marker);
        EXPECT_EQ(lin.project_rules[i].refetch, win.project_rules[i].refetch);
    }
#ifdef _WIN32
    // Compares addresses, so an equal copy of the table would fail.
    EXPECT_EQ(&platform::developer_junk_rules(), &windows_junk_rules());
#else
    EXPECT_EQ(&platform::developer_junk_rules(), &linux_junk_rules());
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
            // Each name is asked of both tables, so a rule named in a case must exist in both.
            // That is why .terraform, which only Linux has, is checked after the loop.
            const ProjectRule* rule = project_rule_named(*t, c.name);
            if (c.rule.empty()) {
                EXPECT_EQ(rule, nullptr) << c.name;
            } else {
                // Must stop the test on null, because the next line dereferences the pointer.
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

}  // namespace
}  // namespace quillbay
