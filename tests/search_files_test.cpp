/*
 * Checks the file-name search end to end, mostly against small trees built on disk for one test.
 * Most tests make files whose sizes fix the expected ranking, call the search through a shared
 * helper, and compare names, the count of matches and the truncation flag. Others reach the stages
 * beneath it on their own: the walk that gathers matching paths, the building of hits from those
 * paths, and their ranking in slices. The rest cover lower-casing, the choice of scope, mount
 * points, folder opening and the command's JSON answer. Two tests read the machine's real mounts
 * and skip themselves where those are absent.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/mount_points.hpp"
#include "core/platform/text_case.hpp"
#include "core/search/search_files.hpp"
#include "temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::TempTree;

// A failed search is recorded as a test failure, yet an empty result comes back, so the caller
// goes on without reading an optional that holds nothing.
SearchResult search(std::string_view query, const std::string& scope) {
    auto result = search_files(query, scope);
    EXPECT_TRUE(result.has_value());
    return result ? *result : SearchResult{};
}

// Keeps the order of the hits, so comparing against a list checks the ranking as well as which
// names were found.
std::vector<std::string> names_of(const SearchResult& r) {
    std::vector<std::string> names;
    for (const auto& h : r.hits) names.push_back(h.name);
    return names;
}

// Sets access and modification time alike; negative seconds give a time before 1970. With of_link
// the link itself is stamped instead of the file it points to. A failed ASSERT here leaves only
// this helper, so the calling test still runs on.
void set_mtime(const std::string& path, std::time_t seconds, long nanos, bool of_link = false) {
    timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, of_link ? AT_SYMLINK_NOFOLLOW : 0), 0)
        << std::strerror(errno);
}

TEST(SearchFiles, AnswersMatchingFilesLargestFirstThenFolders) {
    TempTree t;
    t.file("report.pdf", 10);
    t.file("MyREPORT.txt", 300);
    t.file("Reports/inner-report.md", 50);
    t.file("Reports/unrelated.txt", 5000);
    t.file("notes.txt", 900);

    auto r = search("Report", t.root());
    // The three files come by size, 300, 50 and 10; the folder follows them whatever the size of
    // its own entry.
    EXPECT_EQ(names_of(r), (std::vector<std::string>{"MyREPORT.txt", "inner-report.md",
                                                     "report.pdf", "Reports"}));
    // Counts matches, not entries looked at: six entries lie under the root, and notes.txt and
    // unrelated.txt do not match.
    EXPECT_EQ(r.scanned, 4u);
    EXPECT_FALSE(r.truncated);
    ASSERT_EQ(r.hits.size(), 4u);
    EXPECT_EQ(r.hits[0].path, t.path("MyREPORT.txt"));
    EXPECT_EQ(r.hits[0].size, 300u);
    EXPECT_EQ(r.hits[0].category, FileCategory::document);
    EXPECT_FALSE(r.hits[0].is_dir);
    EXPECT_TRUE(r.hits[0].modified.has_value());
    EXPECT_EQ(r.hits[1].path, t.path("Reports/inner-report.md"));
    const auto& folder = r.hits[3];
    EXPECT_TRUE(folder.is_dir);
    EXPECT_EQ(folder.category, FileCategory::other);
    struct stat st;
    ASSERT_EQ(::lstat(t.path("Reports").c_str(), &st), 0);
    EXPECT_EQ(folder.size,
              static_cast<std::uint64_t>(st.st_size));  // its own entry, not its contents
}

TEST(SearchFiles, EqualSizesAreOrderedByNameBytes) {
    TempTree t;
    for (auto name : {"x-b", "x-a2", "X-c", "x-a"}) t.file(name, 5);
    // One byte larger than the rest, so it must lead although its name sorts after x-a2: size is
    // compared before name.
    t.file("x-big", 6);
    auto r = search("x-", t.root());
    // Byte order: capitals before small letters, a prefix before what extends it.
    EXPECT_EQ(names_of(r), (std::vector<std::string>{"x-big", "X-c", "x-a", "x-a2", "x-b"}));
}

TEST(LowerCase, FollowsFullUnicodeRulesInEveryLocale) {
    struct Case {
        const char* text;
        const char* lower;
    };
    // The text with the bad byte is split into two literals because a hex escape takes in every
    // hex digit after it, and the letter b would be read as part of the escape.
    const Case cases[] = {
        {"ABC xyz 09", "abc xyz 09"},
        {"\xC3\x84pfel", "\xC3\xA4pfel"},         // Äpfel
        {"\xC4\xB0stanbul", "i\xCC\x87stanbul"},  // İ gains a combining dot
        {"I", "i"},                               // never the Turkish ı
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // ΟΔΟΣ: final ς
        {"\xCE\xA3", "\xCF\x83"},                  // a lone Σ is σ
        {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},  // ΣΑ: σ before a letter
        {"\xE1\xBA\x9E", "\xC3\x9F"},              // ẞ to ß
        {"\xD0\x96", "\xD0\xB6"},                  // Ж
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},  // a bad byte reads as U+FFFD
        {"tab\there", "tab\there"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::lower_case(c.text), c.lower) << c.text;
}

TEST(SearchFiles, MatchesNamesAsTextWhateverTheirBytes) {
    TempTree t;
    t.file("\xC3\xA4pfel.txt", 1);  // äpfel.txt
    t.file("apfel.txt", 2);
    t.file(
        "bad\xFF"
        "name.txt",
        3);  // not valid UTF-8
    // Its 4 bytes against the 3 of the badly encoded name decide their order in the "name" case
    // below.
    t.file("tab\tname.txt", 4);
    t.file("new\nline.txt", 5);

    struct Case {
        const char* query;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"\xC3\x84PFEL", {"\xC3\xA4pfel.txt"}},  // ÄPFEL finds äpfel
        {"APFEL", {"apfel.txt"}},
        {"\xEF\xBF\xBD", {"bad\xEF\xBF\xBDname.txt"}},  // U+FFFD stands for the bad byte
        {"\t", {"tab\tname.txt"}},
        {"\nline", {"new\nline.txt"}},
        {"name", {"tab\tname.txt", "bad\xEF\xBF\xBDname.txt"}},
    };
    for (const auto& c : cases) {
        auto r = search(c.query, t.root());
        EXPECT_EQ(names_of(r), c.names) << "query: " << c.query;
        EXPECT_EQ(r.scanned, c.names.size()) << "query: " << c.query;
    }
    // The hit is read from the name's real bytes and shown as text.
    auto r = search("bad", t.root());
    ASSERT_EQ(r.hits.size(), 1u);
    EXPECT_EQ(r.hits[0].path, t.path("bad\xEF\xBF\xBDname.txt"));
    EXPECT_EQ(r.hits[0].size, 3u);

    JsonWriter w;
    write_json(w, r);
    // The parser throws on invalid UTF-8, so this also shows that the raw byte never reaches the
    // JSON.
    EXPECT_EQ(json::parse(w.str())["hits"][0]["name"], "bad\xEF\xBF\xBDname.txt");
}

TEST(SearchFiles, SkippedNamesAreNeitherMatchedNorEntered) {
    TempTree t;
    t.file("Application Data/application-notes.txt", 10);
    t.file("APPLICATION DATA2/application-x.txt", 11);  // not a skipped name
    t.file("application.log", 12);
    t.file("sub/Templates", 13);  // skipped whatever it is
    t.file("sub/templates-list.txt", 14);

    // Only whole names are skipped: "Application Data" hides itself and the notes inside it, while
    // "APPLICATION DATA2" is both matched and entered. That leaves 12 bytes, 11 bytes, then the
    // folder.
    auto r = search("application", t.root());
    EXPECT_EQ(names_of(r), (std::vector<std::string>{"application.log", "application-x.txt",
                                                     "APPLICATION DATA2"}));
    EXPECT_EQ(r.scanned, 3u);
    EXPECT_EQ(names_of(search("templates", t.root())),
              (std::vector<std::string>{"templates-list.txt"}));
}

TEST(SearchFiles, LinksAreMatchedByTheirOwnLengthAndNeverWalked) {
    TempTree t;
    t.file("target/link-inside.txt", 7000);
    const std::string target = t.path("target");
    t.symlink("link-to-target", target);
    t.file("big.bin", 100'000);
    t.symlink("link-to-file", t.path("big.bin"));

    auto r = search("link", t.root());
    EXPECT_EQ(r.scanned, 3u);  // the inside file once, through the real folder only
    ASSERT_EQ(r.hits.size(), 3u);
    // Its 7000 bytes put it first, ahead of the links, whose sizes are only the lengths of the
    // paths they hold.
    EXPECT_EQ(r.hits[0].name, "link-inside.txt");
    for (std::size_t i = 1; i < 3; ++i) {
        const auto& link = r.hits[i];
        EXPECT_FALSE(link.is_dir) << link.name;
        EXPECT_EQ(link.category, FileCategory::other);
        // For a symbolic link, lstat gives the length of the target's path text. The 100,000 bytes
        // of big.bin must therefore not show up here.
        EXPECT_EQ(link.size,
                  link.name == "link-to-target" ? target.size() : t.path("big.bin").size());
    }
    // A scope that is itself a link is the folder the user named: it is walked.
    EXPECT_EQ(names_of(search("inside", t.path("link-to-target"))),
              (std::vector<std::string>{"link-inside.txt"}));
}

TEST(SearchFiles, TheMatchLimitIsCheckedOnlyBetweenFolders) {
    TempTree t;
    const auto add_files = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            char name[16];
            // Padding to five digits makes byte order the same as number order, which the first
            // and last names checked below rely on, since all these files are empty and tie on
            // size.
            std::snprintf(name, sizeof name, "m%05d", i);
            t.sparse("many/" + std::string(name), 0);
        }
    };
    // 3,999 matches are not yet too many: the next folder is still listed.
    add_files(0, 3999);
    // The folder name "sub" holds no m, so it adds no match itself: 3,999 files and this one give
    // 4,000.
    t.sparse("many/sub/m-below", 0);
    auto r = search("m", t.path("many"));
    EXPECT_FALSE(r.truncated);
    EXPECT_EQ(r.scanned, 4000u);

    // 4,000 are: the folder waiting in the queue never is.
    add_files(3999, 4000);
    // The count is 4,000 again, but now all of them lie directly in "many". The limit is reached
    // before "sub" has its turn, so only the flag tells this run from the last.
    r = search("m", t.path("many"));
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.scanned, 4000u);

    // A folder already being listed is kept whole, however many it holds.
    add_files(4000, 10'000);
    // With no folder left waiting, passing the limit cuts nothing off, so 10,000 matches still
    // count as a complete answer.
    fs::remove_all(t.path("many/sub"));
    r = search("m", t.path("many"));
    EXPECT_FALSE(r.truncated);
    EXPECT_EQ(r.scanned, 10'000u);
    // The hits are cut to the best 200 while scanned keeps the full count.
    ASSERT_EQ(r.hits.size(), 200u);
    EXPECT_EQ(r.hits.front().name, "m00000");
    EXPECT_EQ(r.hits.back().name, "m00199");

    t.sparse("many/sub/m-below", 0);
    r = search("m", t.path("many"));
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.scanned, 10'000u);
    // A hyphen sorts before the digits, so m-below would be the very first hit had its folder been
    // listed; its absence from the 200 is real evidence.
    for (const auto& hit : r.hits) EXPECT_NE(hit.name, "m-below");
}

// The walk as the rule states it, one folder after another in listing order, to hold the
// side-by-side listing of wide levels against.
std::vector<std::string> walk_one_by_one(const std::string& root, std::size_t limit,
                                         bool& truncated) {
    std::vector<std::string> found;
    std::deque<std::string> queue{root};
    truncated = false;
    while (!queue.empty()) {
        // Checked before a folder is taken, never while one is listed. A limit reached with the
        // queue already empty is not a truncation.
        if (found.size() >= limit) {
            truncated = true;
            break;
        }
        auto folder = queue.front();
        queue.pop_front();
        for (const auto& e : fs::directory_iterator(folder)) {
            found.push_back(e.path().string());
            // is_directory() follows links, so the second test is what keeps linked folders out of
            // the queue.
            if (e.is_directory() && !e.is_symlink()) queue.push_back(e.path().string());
        }
    }
    return found;
}

TEST(SearchFiles, WideLevelsGiveTheOrderOfAFolderByFolderWalk) {
    TempTree t;
    for (int i = 0; i < 700; ++i) {
        auto d = "d" + std::to_string(i);
        t.sparse(d + "/f1", 0);
        t.sparse(d + "/f2", 0);
        if (i % 3 == 0) t.sparse(d + "/deeper/f3", 0);
    }
    // The tree holds 2,568 entries: 700 folders, 1,400 files in them, and 234 "deeper" folders
    // with one file each. The first limit lets the whole walk through, 1500 stops it partway
    // through the second level, and 2 stops it after the root's 700 entries, which are kept whole.
    for (std::size_t limit : {std::size_t{1'000'000}, std::size_t{1500}, std::size_t{2}}) {
        bool truncated = false;
        auto expected = walk_one_by_one(t.root(), limit, truncated);
        auto walk = walk_for_matches(t.root(), "", SearchLimits{.matches = limit});
        EXPECT_EQ(walk.truncated, truncated) << "limit " << limit;
        // Compared unsorted on purpose: the order of the paths is part of what must agree.
        EXPECT_EQ(walk.paths, expected) << "limit " << limit;
    }
}

TEST(SearchFiles, AMatchThatVanishedIsDroppedFromTheHits) {
    TempTree t;
    auto kept = t.file("kept.txt", 3);
    // gone.txt was never created, which is how a match deleted between the walk and this step
    // looks. Three paths go in and two hits come out.
    auto hits = build_hits({t.path("gone.txt"), kept, t.root() + "/"});
    ASSERT_EQ(hits.size(), 2u);  // a path with a trailing separator still names its folder
    EXPECT_EQ(hits[0].path, kept);
}

TEST(SearchFiles, ModifiedIsTheTargetsTimeAndNullBefore1970) {
    TempTree t;
    auto old_file = t.file("old.txt", 1);
    auto new_file = t.file("new.txt", 1);
    set_mtime(old_file, -100, 0);
    // Rounding would give 1001, so the expected 1000 proves the fraction is cut off.
    set_mtime(new_file, 1000, 999'999'999);  // fractions are dropped
    auto to_old = t.symlink("link-old.txt", old_file);
    auto to_new = t.symlink("link-new.txt", new_file);
    // The link's own time must differ from its target's 1000, or the test could not tell which of
    // the two was read.
    set_mtime(to_new, 5000, 0, /*of_link=*/true);

    auto r = search(".txt", t.root());
    ASSERT_EQ(r.hits.size(), 4u);
    for (const auto& hit : r.hits) {
        const bool before_1970 = hit.name == "old.txt" || hit.name == "link-old.txt";
        EXPECT_EQ(hit.modified, before_1970 ? std::nullopt : std::optional<std::int64_t>(1000))
            << hit.name;
    }
    JsonWriter w;
    write_json(w, r);
    for (const auto& hit : json::parse(w.str())["hits"])
        EXPECT_EQ(hit["modified"].is_null(),
                  hit["name"] == "old.txt" || hit["name"] == "link-old.txt");
}

TEST(SearchFiles, ScopesThatCannotBeListedAnswerNothing) {
    TempTree t;
    t.file("plain.txt", 1);
    t.dir("empty");
    // A scope holding a NUL names nothing, not the folder before the NUL.
    const std::string with_nul = t.root() + std::string("\0/x", 3);
    for (const auto& scope : {t.path("missing"), t.path("plain.txt"), t.path("empty"), with_nul}) {
        // An empty query would match anything listed, so zero matches means that nothing was. The
        // helper also expects a value, so such scopes are an empty answer and not an error.
        auto r = search("", scope);
        EXPECT_TRUE(r.hits.empty()) << scope;
        EXPECT_EQ(r.scanned, 0u) << scope;
        EXPECT_FALSE(r.truncated) << scope;
    }
    // An empty query matches every name.
    EXPECT_EQ(search("", t.root()).scanned, 2u);
}

TEST(SearchFiles, AnEmptyScopeNeedsADefaultRoot) {
    // A given scope comes back unchanged even without a default root; the default matters only
    // when the scope is empty.
    EXPECT_EQ(search_root("/some/where", std::nullopt), "/some/where");
    EXPECT_EQ(search_root("", std::string("/")), "/");
    auto none = search_root("", std::nullopt);
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error(), "Could not find your user folder");
}

TEST(MountPoints, VirtualFileSystemsBelowTheRootAreHidden) {
    struct stat proc;
    if (::stat("/proc/self/mountinfo", &proc) != 0) GTEST_SKIP() << "no mount table here";
    auto below_root = platform::mount_points_below("/");
    auto it = below_root.find("/proc");
    // Must stop the test here, since the next check reads through the iterator.
    ASSERT_NE(it, below_root.end());
    EXPECT_EQ(it->second, platform::MountPolicy::hidden);
    // The root itself is never among them: a walk started on a mount walks it.
    EXPECT_FALSE(platform::mount_points_below("/proc").contains("/proc"));
}

TEST(SearchFiles, MountPointsLeftUnenteredAreSingleEntries) {
    // /dev/shm is a memory file system mounted below /dev on most systems.
    auto mounts = platform::mount_points_below("/dev");
    auto shm = mounts.find("/dev/shm");
    if (shm == mounts.end() || shm->second != platform::MountPolicy::opaque)
        GTEST_SKIP() << "no memory file system mounted on /dev/shm here";
    auto r = search("shm", "/dev");
    // The contents of /dev differ between machines, so one hit is looked up by path instead of
    // comparing the whole list.
    auto hit = std::ranges::find(r.hits, std::string("/dev/shm"), &SearchHit::path);
    ASSERT_NE(hit, r.hits.end());
    // On disk this is a directory, but a mount the walk does not enter is reported like a plain
    // entry, with the size of its own entry.
    EXPECT_FALSE(hit->is_dir);
    EXPECT_EQ(hit->category, FileCategory::other);
    struct stat st;
    ASSERT_EQ(::lstat("/dev/shm", &st), 0);
    EXPECT_EQ(hit->size, static_cast<std::uint64_t>(st.st_size));
}

TEST(SearchFilesCommand, AnswersItsRecordInOrderAndNeedsBothArguments) {
    TempTree t;
    t.file("clip.mp4", 42);
    AppState state;
    Dispatcher d(command_table(state));
    auto out = call_and_wait(d, "search_files", {{"query", "CLIP"}, {"scope", t.root()}});
    ASSERT_TRUE(out.has_value());
    // Compared as text because parsing would lose the order of the keys. The file's time is not
    // known beforehand, so it is taken from the answer itself; only its being an integer is
    // checked.
    EXPECT_EQ(*out,
              "{\"hits\":[{\"name\":\"clip.mp4\",\"path\":" + json(t.path("clip.mp4")).dump() +
                  ",\"size\":42,\"is_dir\":false,\"category\":0,\"modified\":" +
                  std::to_string(json::parse(*out)["hits"][0]["modified"].get<std::int64_t>()) +
                  "}],\"scanned\":1,\"truncated\":false}");

    auto missing = call_and_wait(d, "search_files", {{"query", "x"}});
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "command search_files missing required key scope");
}

TEST(SearchFiles, HitsBuiltSliceBySliceRankAsOneSortOfThemAll) {
    TempTree t;
    std::vector<std::string> paths;
    // Equal sizes and equal names in two folders, so ties fall on both sides of every slice.
    for (const char* folder : {"a", "b"})
        for (int i = 0; i < 600; ++i) {
            auto name = "f" + std::to_string(i % 37);
            auto path = t.path(std::string(folder) + "/" + std::to_string(i) + "/" + name);
            // Entry i has the same name and size in both folders: for i = 40 that is f3 with 10
            // bytes. Such twins stand 600 places apart in the list.
            t.sparse(std::string(folder) + "/" + std::to_string(i) + "/" + name,
                     static_cast<std::uint64_t>((i * 7919) % 50));
            paths.push_back(path);
        }
    paths.push_back(t.path("a"));
    paths.push_back(t.path("missing"));
    auto expected = build_hits(paths);
    rank_hits(expected, 200);
    // There are 1,202 paths: slices of 1 rank each alone, 97 makes 13 slices that part the twins,
    // and 5000 takes everything at once. Ties must fall the same way in all three.
    for (std::size_t slice : {std::size_t{1}, std::size_t{97}, std::size_t{5000}}) {
        auto got = best_hits(paths, {}, 200, slice);
        ASSERT_EQ(got.size(), expected.size()) << slice;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].path, expected[i].path) << "slice " << slice << " at " << i;
    }
}

// Far deeper than the longest path the system opens in one piece.
TEST(SearchFiles, DepthCostsNoPathLength) {
    TempTree t;
    // Each level adds the three bytes "/dd", so the file's path passes 7,500 bytes, beyond Linux's
    // limit of 4,096 for one path.
    constexpr int kDepth = 2'500;
    int fd = ::open(t.root().c_str(), O_RDONLY | O_DIRECTORY);
    // Every level stays open until the end, because both building and removing go through the
    // parent's descriptor. The process must be allowed some 2,500 open files.
    std::vector<int> chain{fd};
    for (int i = 0; i < kDepth; ++i) {
        ASSERT_EQ(::mkdirat(chain.back(), "dd", 0755), 0);
        chain.push_back(::openat(chain.back(), "dd", O_RDONLY | O_DIRECTORY));
        ASSERT_GE(chain.back(), 0);
    }
    int file = ::openat(chain.back(), "needle.txt", O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(file, 0);
    ::close(file);

    auto walk = walk_for_matches(t.root(), "needle");
    EXPECT_FALSE(walk.truncated);
    ASSERT_EQ(walk.paths.size(), 1u);
    EXPECT_TRUE(walk.paths[0].ends_with("/dd/needle.txt"));
    EXPECT_GT(walk.paths[0].size(), std::size_t{3 * kDepth});

    // Taken down from the bottom: the tree is too deep to remove by its paths.
    ::unlinkat(chain.back(), "needle.txt", 0);
    // A folder can be removed only when empty, so the deepest goes first, each through its parent.
    // Index 0 is the root, which is closed but not removed here.
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
        ::close(chain[i]);
        ::unlinkat(chain[i - 1], "dd", AT_REMOVEDIR);
    }
    ::close(chain[0]);
}

// A folder is opened relative to its parent and never through a link on the way: a link put in
// place of a folder of the walk leads nowhere.
TEST(FolderOpening, NoLinkIsFollowedBelowAnOpenFolder) {
    TempTree t;
    t.sparse("real/inner/x.txt", 0);
    t.sparse("target/inner/y.txt", 0);
    // The target has an "inner" folder too, so the failure below comes from refusing the link and
    // not from a missing folder.
    t.symlink("real/swapped", t.path("target"));
    auto root = platform::Folder::open(t.root());
    ASSERT_TRUE(root.has_value());
    EXPECT_TRUE(root->open_below("real/inner").has_value());
    EXPECT_FALSE(root->open_below("real/swapped/inner").has_value());
    EXPECT_FALSE(root->open_below("real/swapped").has_value());
    // This path leads back to the very folder that is open, so it does exist; it is refused for
    // climbing out through the parent.
    EXPECT_FALSE(root->open_below("../" + fs::path(t.root()).filename().string()).has_value());
}

}  // namespace
}  // namespace quillbay
