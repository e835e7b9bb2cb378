// The catalogue's rules on plain records: what a registry key's values make of an entry, repeats,
// sizes, packaged applications, folder-only applications and the order. Any source of
// registered applications (the registry, the package manager) feeds these same rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/apps/app_info.hpp"
#include "core/apps/catalogue.hpp"
#include "core/platform/portable/uninstall_entry.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

// Each row is one registry key's values with the three things the conversion must settle: whether
// the entry is listed at all, whether it carries a system mark, and which install location it
// keeps. An entry without a usable display name gives no record, so its last two columns are not
// compared.
TEST(UninstallEntryValues, NamesMarksAndLocations) {
    using V = RegistryValues;
    // An empty `location` stands for no location at all, which differs from an empty string;
    // `what` is printed when a row fails.
    struct Case {
        const char* what;
        V values;
        bool listed;
        bool system;
        std::optional<std::string> location;
    };
    // The type of a value counts as much as its content. `SystemComponent` marks an entry as the
    // integer 1, but not as the text "1", while `ParentKeyName` marks it even when its text is
    // empty. `ReleaseType` is matched with its case, so "Hotfix" marks and "hotfix" does not. A
    // location loses its outer spaces, then its quotes; when nothing remains, as with a bare pair
    // of quotes, it becomes no location.
    const Case cases[] = {
        {"no display name", V{{"DisplayVersion", std::string("1.0")}}, false, false, {}},
        {"blank display name", V{{"DisplayName", std::string(" \t ")}}, false, false, {}},
        {"display name as a number", V{{"DisplayName", std::uint32_t{5}}}, false, false, {}},
        {"plain", V{{"DisplayName", std::string("Tool")}}, true, false, {}},
        {"system component 1",
         V{{"DisplayName", std::string("Tool")}, {"SystemComponent", std::uint32_t{1}}},
         true,
         true,
         {}},
        {"system component 0",
         V{{"DisplayName", std::string("Tool")}, {"SystemComponent", std::uint32_t{0}}},
         true,
         false,
         {}},
        {"system component as text",
         V{{"DisplayName", std::string("Tool")}, {"SystemComponent", std::string("1")}},
         true,
         false,
         {}},
        {"any parent key",
         V{{"DisplayName", std::string("Tool")}, {"ParentKeyName", std::string("")}},
         true,
         true,
         {}},
        {"Hotfix",
         V{{"DisplayName", std::string("KB1")}, {"ReleaseType", std::string("Hotfix")}},
         true,
         true,
         {}},
        {"Security Update",
         V{{"DisplayName", std::string("KB1")}, {"ReleaseType", std::string("Security Update")}},
         true,
         true,
         {}},
        {"lower-case hotfix",
         V{{"DisplayName", std::string("KB1")}, {"ReleaseType", std::string("hotfix")}},
         true,
         false,
         {}},
        {"quoted location in spaces",
         V{{"DisplayName", std::string("Foo")},
           {"InstallLocation", std::string("  \"C:\\Program Files\\Foo\"  ")}},
         true, false, "C:\\Program Files\\Foo"},
        {"location of quotes only",
         V{{"DisplayName", std::string("Foo")}, {"InstallLocation", std::string(" \"\" ")}},
         true,
         false,
         {}},
    };
    for (const auto& c : cases) {
        auto e = uninstall_entry_from_values("key", c.values);
        // Must be an ASSERT: a row that should be listed but is not ends the test here, before `e`
        // is dereferenced.
        ASSERT_EQ(e.has_value(), c.listed) << c.what;
        if (!e) continue;
        EXPECT_EQ(e->system, c.system) << c.what;
        EXPECT_EQ(e->install_location, c.location) << c.what;
    }
}

// The display name is trimmed at both ends, including the newline, but the version keeps its
// spaces. That matters wherever versions are compared, since " 2.1 " and "2.1" are different
// strings.
TEST(UninstallEntryValues, TrimsTheNameAndReadsVersionAndSize) {
    auto e =
        uninstall_entry_from_values("{GUID}", {{"DisplayName", std::string("  Example Tool \n")},
                                               {"DisplayVersion", std::string(" 2.1 ")},
                                               {"EstimatedSize", std::uint32_t{2048}}});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key_name, "{GUID}");
    EXPECT_EQ(e->display_name, "Example Tool");
    EXPECT_EQ(e->version, " 2.1 ");  // as stored
    // Still in KiB at this stage; `app_from_entry` is what turns the figure into bytes.
    EXPECT_EQ(e->estimated_size_kib, 2048u);
}

// Each reason says something different to the user: only an entry that lives in the system's
// own folder is part of the system, whatever its marks.
TEST(SystemReasons, FromTheMarksAndWhereTheEntryLives) {
    using R = SystemReason;
    // `in_system_folder` is passed in as a fact about the location, so these rows need no real
    // system folder on disk.
    struct Case {
        const char* what;
        RegistryValues values;
        bool in_system_folder;
        R reason;
    };
    const std::string name = "Tool";
    // Adds the display name that every row needs to be listed at all, so that a row spells out
    // just its marks. The map is taken by value and the changed copy returned.
    auto with = [&](RegistryValues v) {
        v.emplace("DisplayName", name);
        return v;
    };
    // The rows fix which reason wins when several could apply. An update that also names its
    // parent is `update`, and a hidden entry that names its parent is `component`. The folder
    // alone gives no reason: an unmarked entry inside it stays `none`, while a hidden one there
    // becomes `os` instead of `hidden`.
    const Case cases[] = {
        {"no marks", with({}), false, R::none},
        {"no marks, in the system folder", with({}), true, R::none},
        {"hidden component", with({{"SystemComponent", std::uint32_t{1}}}), false, R::hidden},
        {"hidden component in the system folder", with({{"SystemComponent", std::uint32_t{1}}}),
         true, R::os},
        {"part of another program", with({{"ParentKeyName", std::string("Suite")}}), false,
         R::component},
        {"an update", with({{"ReleaseType", std::string("Update")}}), false, R::update},
        {"an update that names its parent",
         with({{"ReleaseType", std::string("Hotfix")}, {"ParentKeyName", std::string("Suite")}}),
         false, R::update},
        {"a hidden part of another program",
         with({{"SystemComponent", std::uint32_t{1}}, {"ParentKeyName", std::string("S")}}), false,
         R::component},
    };
    for (const auto& c : cases) {
        auto e = uninstall_entry_from_values("key", c.values);
        ASSERT_TRUE(e) << c.what;
        // Gives the entry a location for the facts to describe; the case after the loop covers an
        // entry that has none.
        e->install_location = "somewhere";
        LocationFacts facts;
        facts.in_system_folder = c.in_system_folder;
        AppInfo app = app_from_entry(*e, facts);
        EXPECT_EQ(app.system_reason, c.reason) << c.what;
        // The flag and the reason have to agree: `system` is set exactly when the reason is
        // something other than `none`.
        EXPECT_EQ(app.system, c.reason != R::none) << c.what;
    }
    // Without a location nothing places it in the system's folder.
    auto hidden = uninstall_entry_from_values(
        "key", {{"DisplayName", name}, {"SystemComponent", std::uint32_t{1}}});
    EXPECT_EQ(app_from_entry(*hidden, std::nullopt).system_reason, R::hidden);
}

// Builds a record directly, without registry values, for the tests below. Repeats differ in their
// key, so the key shows which record survived.
UninstallEntry entry(std::string key, std::string name, std::string version) {
    UninstallEntry e;
    e.key_name = std::move(key);
    e.display_name = std::move(name);
    e.version = std::move(version);
    return e;
}

// The first of a set of repeats is the one kept, so the order of the input decides: "machine64"
// wins over "machine32". "user" stays because its version differs. Case is folded beyond ASCII,
// which makes "Ëditor" and "ëditor" repeats of each other, but neither is a repeat of "Editor".
// Five records go in and three come out.
TEST(CatalogueRepeats, SameNameInAnyCaseAndSameVersionIsListedOnce) {
    auto kept =
        remove_repeats({entry("machine64", "Editor", "1.0"), entry("machine32", "EDITOR", "1.0"),
                        entry("user", "editor", "2.0"), entry("other", "Ëditor", "1.0"),
                        entry("other32", "ëditor", "1.0")});
    std::vector<std::string> keys;
    for (const auto& e : kept) keys.push_back(e.key_name);
    EXPECT_EQ(keys, (std::vector<std::string>{"machine64", "user", "other"}));
}

// Takes one entry through four states of its location: missing, a folder, a file and unset. The
// same `e` is changed along the way, so each step depends on what the earlier ones left in it.
TEST(CatalogueSizes, FolderMeasuredElseEstimatedSize) {
    UninstallEntry e = entry("k", "Foo", "3");
    e.install_location = "/nowhere/at/all";
    e.estimated_size_kib = 2048;
    e.system = true;

    // Without facts as a second argument, the location is looked up on disk. A folder that is not
    // there leaves the path empty and the time unset, and the size falls back to the estimate:
    // 2048 KiB × 1024 = 2,097,152 bytes.
    auto missing = app_from_entry(e);
    EXPECT_EQ(missing.path, "");
    EXPECT_EQ(missing.size, 2'097'152u);
    EXPECT_EQ(missing.file_count, 0u);
    EXPECT_EQ(missing.modified, std::nullopt);
    EXPECT_TRUE(missing.system);
    // The registry key's name serves as the bundle id, which is what identifies an application
    // whose path is empty.
    EXPECT_EQ(missing.bundle_id, "k");

    testing::TempTree tree;
    tree.file("foo/a.bin", 1000);
    tree.file("foo/lib/b.bin", 500);
    // The estimate is still set, yet the measured total has to win: 1000 + 500 = 1500 bytes in two
    // files, counting the nested one.
    e.install_location = tree.path("foo");
    auto present = app_from_entry(e);
    EXPECT_EQ(present.path, tree.path("foo"));
    EXPECT_EQ(present.size, 1500u);
    EXPECT_EQ(present.file_count, 2u);
    EXPECT_TRUE(present.modified.has_value());

    // A location that is a file dates the application but gives it no folder.
    e.install_location = tree.file("setup.exe", 10);
    // The size is again the estimate and not the file's own 10 bytes, because no folder was
    // measured.
    auto file = app_from_entry(e);
    EXPECT_EQ(file.path, "");
    EXPECT_EQ(file.size, 2'097'152u);
    EXPECT_TRUE(file.modified.has_value());

    // With neither a folder nor an estimate, the size is 0, not an error.
    e.estimated_size_kib.reset();
    e.install_location.reset();
    EXPECT_EQ(app_from_entry(e).size, 0u);
}

// The part before the underscore is the family and becomes the bundle id; the part after its dot
// becomes the name. "Vendor.Editor_x1y2z3" gives "Vendor.Editor" and "Editor". Without an
// underscore the whole name is the family, so "editor.exe" is called "exe". "_nofamily" has an
// empty family and is dropped, as is the second "Vendor.Editor" in folder A.
TEST(CataloguePackaged, FamilyNameAndRepeatsPerFolder) {
    auto apps = packaged_apps({{"A", "Vendor.Editor_x1y2z3", "A/Vendor.Editor_x1y2z3", 5},
                               {"A", "editor.exe", "A/editor.exe", std::nullopt},
                               {"A", "Vendor.Editor_other", "A/Vendor.Editor_other", 6},
                               {"A", "_nofamily", "A/_nofamily", 7},
                               {"B", "Vendor.Editor", "B/Vendor.Editor", 8}});
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0].name, "Editor");
    EXPECT_EQ(apps[0].bundle_id, "Vendor.Editor");
    EXPECT_EQ(apps[0].path, "A/Vendor.Editor_x1y2z3");
    EXPECT_TRUE(apps[0].system);
    EXPECT_EQ(apps[0].system_reason, SystemReason::packaged);
    EXPECT_EQ(apps[0].size, 0u);
    // The time comes from the first record of the family, 5, not from the dropped repeat's 6.
    EXPECT_EQ(apps[0].modified, 5);
    EXPECT_EQ(apps[1].name, "exe");
    EXPECT_EQ(apps[1].bundle_id, "editor.exe");
    // Another installation folder may hold the same family.
    EXPECT_EQ(apps[2].path, "B/Vendor.Editor");
}

// The two callbacks stand in for the disk: the first says whether a folder counts as a program,
// the second gives its size and file count. The paths need not exist.
TEST(CatalogueFolderOnly, KeepsUnlistedProgramFoldersOnly) {
    AppInfo registered;
    registered.path = "/opt/Registered";
    // A folder is a candidate through its first flag and "Viewer.AppImage" through its second;
    // "notes.txt" has neither. The last number comes back as the modified time.
    std::vector<std::vector<ProgramItem>> roots = {
        {{"Registered", "/opt/Registered", true, false, 1},
         {"REGISTERED", "/opt/REGISTERED", true, false, 1},  // another case: the same to the set
         {"Tool", "/opt/Tool", true, false, 2},
         {"Empty", "/opt/Empty", true, false, 3},
         {"notes.txt", "/opt/notes.txt", false, false, 4},
         {"Viewer.AppImage", "/opt/Viewer.AppImage", false, true, 5}},
        // Found again through a second root: the set is not extended while adding.
        {{"Tool", "/opt/Tool", true, false, 2}},
    };
    // Records each path the first callback is asked about, for the check at the end.
    std::vector<std::string> asked;
    auto apps = folder_only_apps(
        roots, {registered},
        [&](const std::string& p) {
            asked.push_back(p);
            return p != "/opt/Empty";
        },
        [](const std::string& p) {
            // Using the path's length as the size makes the result predictable: "/opt/Tool" has 9
            // characters, hence the 9 expected below.
            return std::pair<std::uint64_t, std::uint64_t>{p.size(), 1};
        });
    std::vector<std::string> names;
    for (const auto& a : apps) names.push_back(a.name + "@" + a.path);
    // "Viewer" loses its extension in the name but keeps it in the path.
    EXPECT_EQ(names, (std::vector<std::string>{"Tool@/opt/Tool", "Viewer@/opt/Viewer.AppImage",
                                               "Tool@/opt/Tool"}));
    EXPECT_EQ(apps[0].size, 9u);
    EXPECT_EQ(apps[0].file_count, 1u);
    EXPECT_EQ(apps[0].modified, 2);
    EXPECT_FALSE(apps[0].system);
    EXPECT_EQ(apps[0].bundle_id, "");
    // An item that is neither kind of candidate must be skipped before the callback is asked about
    // it.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/opt/notes.txt"), 0);
}

// Missing paths and plain files are dropped, and different spellings of one folder count once: a
// trailing slash, a doubled slash and a final "." all name a folder already seen. The results keep
// the order of the candidates.
TEST(CatalogueRoots, ExistingFoldersOnceEach) {
    testing::TempTree tree;
    tree.dir("opt");
    tree.dir("home/Applications");
    tree.file("file", 1);
    auto roots = program_roots({tree.path("opt"), tree.path("missing"), tree.path("opt") + "/",
                                tree.path("file"), tree.path("home/Applications"),
                                tree.path("home//Applications/.")});
    EXPECT_EQ(roots, (std::vector<std::string>{tree.path("opt"), tree.path("home/Applications")}));
}

// Four applications share size 10, so their names decide. Bytes are compared, not letters: "Z"
// (0x5A) comes before "a" (0x61), and "é" starts with 0xC3, which puts it after "b".
TEST(CatalogueOrder, LargestFirstThenNameInByteOrder) {
    auto app = [](std::string name, std::uint64_t size) {
        AppInfo a;
        a.name = std::move(name);
        a.size = size;
        return a;
    };
    std::vector<AppInfo> apps = {app("b", 10),   app("Zed", 10), app("a", 10),
                                 app("big", 99), app("é", 10),   app("small", 1)};
    sort_applications(apps);
    std::vector<std::string> names;
    for (const auto& a : apps) names.push_back(a.name);
    EXPECT_EQ(names, (std::vector<std::string>{"big", "Zed", "a", "b", "é", "small"}));
}

TEST(AppInfoJson, MembersInOrderAndNullTime) {
    // Filled by position, so a field added or moved in `AppInfo` shifts these values. `source` is
    // left out here and is written as an empty string.
    AppInfo a{"Name \"x\"", "/opt/x", "", "", 5, 2, false, std::nullopt};
    JsonWriter w;
    write_json(w, a);
    // Compares the whole text, so the order of the members is checked along with the escaped
    // quotes in the name.
    EXPECT_EQ(w.str(),
              R"({"name":"Name \"x\"","path":"/opt/x","bundle_id":"","version":"","size":5,)"
              R"("file_count":2,"system":false,"modified":null,"system_reason":null,"source":""})");
    // The reason is written only for a system application.
    a.system_reason = SystemReason::hidden;
    // A new writer for each object keeps its text apart from the earlier output.
    JsonWriter unmarked;
    write_json(unmarked, a);
    // `system` is still false here, so the reason set above must come out as null.
    EXPECT_NE(unmarked.str().find(R"("modified":null,"system_reason":null,)"), std::string::npos);
    a.system = true;
    JsonWriter marked;
    write_json(marked, a);
    EXPECT_NE(marked.str().find(R"("modified":null,"system_reason":"hidden",)"), std::string::npos);
}

}  // namespace
}  // namespace quillbay
