/*
 * Checks the file search from its parts up to the JSON answer of the search_files command. The
 * walk lists folders breadth first and hands over the matches of each folder, which are then
 * ranked and cut to a short list of hits. The walk's order is held against walk_one_by_one, a
 * plain version of the same rule, and the gradual trimming of hits against a single ranking of
 * them all. Throughout, scanned is the number of matches found, not of entries looked at, and it
 * can be far larger than the list of hits.
 */
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/path_style.hpp"
#include "core/search/search_files.hpp"
#include "tests/support/search_fixture.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::fs_path;
using testing::names_of;
using testing::search;
using testing::TempTree;
using testing::utf8_path;

TEST(SearchFiles, AnswersMatchingFilesLargestFirstThenFolders) {
    TempTree t;
    t.file("report.pdf", 10);
    t.file("MyREPORT.txt", 300);
    t.file("Reports/inner-report.md", 50);
    t.file("Reports/unrelated.txt", 5000);
    t.file("notes.txt", 900);

    auto r = search("Report", t.root());
    // Case is ignored, and files come by size: 300, 50, 10. The folder comes last whatever size
    // its own entry has, which on Linux is often more than 300.
    EXPECT_EQ(names_of(r), (std::vector<std::string>{"MyREPORT.txt", "inner-report.md",
                                                     "report.pdf", "Reports"}));
    // The tree holds six entries, but unrelated.txt and notes.txt do not match and are not
    // counted. The first of them lies in Reports, so a match in the folder's name does not carry
    // over to its contents.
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
    // Its own entry, not its contents: Windows gives a folder no length of its own.
#ifdef _WIN32
    EXPECT_EQ(folder.size, 0u);
#else
    struct stat st;
    // lstat gives the length of the folder's own entry, which has nothing to do with the 5,050
    // bytes of the files inside.
    ASSERT_EQ(::lstat(t.path("Reports").c_str(), &st), 0);
    EXPECT_EQ(folder.size, static_cast<std::uint64_t>(st.st_size));
#endif
}

TEST(SearchFiles, EqualSizesAreOrderedByNameBytes) {
    TempTree t;
    for (auto name : {"x-b", "x-a2", "X-c", "x-a"}) t.file(name, 5);
    t.file("x-big", 6);
    auto r = search("x-", t.root());
    // Byte order: capitals before small letters, a prefix before what extends it.
    EXPECT_EQ(names_of(r), (std::vector<std::string>{"x-big", "X-c", "x-a", "x-a2", "x-b"}));
}

// Windows skips its profile junctions and system folders by name; on Linux folders of those
// names are ordinary folders, matched and entered like any other.
TEST(SearchFiles, SkippedNamesFollowTheSystemsRule) {
    TempTree t;
    t.file("Application Data/application-notes.txt", 10);
    t.file("APPLICATION DATA2/application-x.txt", 11);  // not a skipped name
    t.file("application.log", 12);
    t.file("sub/Templates", 13);  // skipped whatever it is
    t.file("sub/templates-list.txt", 14);

    auto r = search("application", t.root());
    if (platform::path_style() == platform::PathStyle::windows) {
        // application-notes.txt is missing because its folder is never entered, while the folder
        // ending in DATA2 shows that the whole name must match for a skip.
        EXPECT_EQ(names_of(r), (std::vector<std::string>{"application.log", "application-x.txt",
                                                         "APPLICATION DATA2"}));
        EXPECT_EQ(r.scanned, 3u);
        EXPECT_EQ(names_of(search("templates", t.root())),
                  (std::vector<std::string>{"templates-list.txt"}));
        return;
    }
    // The files come by size, 12, 11 and 10. Where the two folders have entries of equal size,
    // byte order puts the capital P before the small one.
    EXPECT_EQ(names_of(r), (std::vector<std::string>{"application.log", "application-x.txt",
                                                     "application-notes.txt", "APPLICATION DATA2",
                                                     "Application Data"}));
    EXPECT_EQ(r.scanned, 5u);
    EXPECT_EQ(names_of(search("templates", t.root())),
              (std::vector<std::string>{"templates-list.txt", "Templates"}));
}

TEST(SearchFiles, LinksAreMatchedByTheirOwnLengthAndNeverWalked) {
#ifdef _WIN32
    // Wine shows a link its host made with its target's size in place of its own length, and
    // its clean-up spins on a link to a file whose target is already gone.
    if (::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        GTEST_SKIP() << "Wine gives host links their target's size and cannot remove them";
#endif
    TempTree t;
    t.file("target/link-inside.txt", 7000);
    const std::string target = t.path("target");
    t.symlink("link-to-target", target);
    t.file("big.bin", 100'000);
    t.symlink("link-to-file", t.path("big.bin"));

    auto r = search("link", t.root());
    EXPECT_EQ(r.scanned, 3u);  // the inside file once, through the real folder only
    ASSERT_EQ(r.hits.size(), 3u);
    // At 7,000 bytes the inside file outranks both links, whose size is only the length of a path.
    EXPECT_EQ(r.hits[0].name, "link-inside.txt");
    // The longer target path ranks first, so the loop picks the expected length by name instead of
    // by position.
    for (std::size_t i = 1; i < 3; ++i) {
        const auto& link = r.hits[i];
        // Even the link to a folder answers as no folder, so it is ranked among the files.
        EXPECT_FALSE(link.is_dir) << link.name;
        EXPECT_EQ(link.category, FileCategory::other);
        EXPECT_EQ(link.size,
                  link.name == "link-to-target" ? target.size() : t.path("big.bin").size());
    }
    // A scope that is itself a link is the folder the user named: it is walked.
    EXPECT_EQ(names_of(search("inside", t.path("link-to-target"))),
              (std::vector<std::string>{"link-inside.txt"}));
}

TEST(SearchFiles, TheMatchLimitIsCheckedOnlyBetweenFolders) {
    TempTree t;
    // Adds the files from up to but not including to, so the same folder can grow from one step to
    // the next.
    const auto add_files = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            char name[16];
            // Six characters and the closing NUL fit in the 16 bytes. Padding to five digits makes
            // byte order agree with number order, which the checks of the first and last hit need.
            std::snprintf(name, sizeof name, "m%05d", i);
            t.sparse("many/" + std::string(name), 0);
        }
    };
    // 3,999 matches are not yet too many: the next folder is still listed.
    add_files(0, 3999);
    // Only m-below matches here, as sub has no m in its name. It is therefore the 4,000th match
    // and shows whether sub was listed.
    t.sparse("many/sub/m-below", 0);
    auto r = search("m", t.path("many"));
    EXPECT_FALSE(r.truncated);
    EXPECT_EQ(r.scanned, 4000u);

    // 4,000 are: the folder waiting in the queue never is.
    add_files(3999, 4000);
    r = search("m", t.path("many"));
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.scanned, 4000u);

    // A folder already being listed is kept whole, however many it holds.
    add_files(4000, 10'000);
    // With sub gone the queue is empty after the first folder. Passing the limit then leaves
    // nothing unlisted, so the answer is not truncated.
    fs::remove_all(t.path("many/sub"));
    r = search("m", t.path("many"));
    EXPECT_FALSE(r.truncated);
    EXPECT_EQ(r.scanned, 10'000u);
    // Only 200 hits are kept of the 10,000 matches. All files are empty, so names alone decide and
    // the list runs from m00000 to m00199.
    ASSERT_EQ(r.hits.size(), 200u);
    EXPECT_EQ(r.hits.front().name, "m00000");
    EXPECT_EQ(r.hits.back().name, "m00199");

    t.sparse("many/sub/m-below", 0);
    r = search("m", t.path("many"));
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.scanned, 10'000u);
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
        // The check comes before a folder is taken and only while one is waiting. A walk that
        // reaches the limit with its last folder therefore ends as complete.
        if (found.size() >= limit) {
            truncated = true;
            break;
        }
        auto folder = queue.front();
        queue.pop_front();
        for (const auto& e : fs::directory_iterator(fs_path(folder))) {
            found.push_back(utf8_path(e.path()));
            // is_directory follows links, so without the second test a link to a folder would be
            // walked as well.
            if (e.is_directory() && !e.is_symlink()) queue.push_back(utf8_path(e.path()));
        }
    }
    return found;
}

TEST(SearchFiles, WideLevelsGiveTheOrderOfAFolderByFolderWalk) {
    TempTree t;
    // Gives 700 folders with two files each, and every third one, 234 in all, also holds
    // deeper/f3. That makes 700 + 1,400 + 234 + 234 = 2,568 entries.
    for (int i = 0; i < 700; ++i) {
        auto d = "d" + std::to_string(i);
        t.sparse(d + "/f1", 0);
        t.sparse(d + "/f2", 0);
        if (i % 3 == 0) t.sparse(d + "/deeper/f3", 0);
    }
    // The first limit is never reached. 1,500 falls in the middle of the second level, after the
    // root's 700 entries and two or three for each folder. With 2 the root is still listed whole,
    // and the walk stops before the first folder below it.
    for (std::size_t limit : {std::size_t{1'000'000}, std::size_t{1500}, std::size_t{2}}) {
        bool truncated = false;
        auto expected = walk_one_by_one(t.root(), limit, truncated);
        std::vector<std::string> paths;
        const bool complete =
            walk_for_matches(t.root(), "", SearchLimits{.matches = limit}, [&](FolderMatches&& m) {
                for (const auto& hit : m.hits) paths.push_back(hit.path);
            });
        // The walk returns true when it finished, the opposite of truncated.
        EXPECT_EQ(!complete, truncated) << "limit " << limit;
        EXPECT_EQ(paths, expected) << "limit " << limit;
    }
}

TEST(SearchFiles, AMatchThatVanishedIsDroppedFromTheHits) {
    TempTree t;
    auto kept = t.file("kept.txt", 3);
    auto folder = platform::Folder::open(t.root());
    ASSERT_TRUE(folder.has_value());
    // An entry that can no longer be read gives no hit at all, rather than one with a size of
    // zero.
    EXPECT_FALSE(build_hit(*folder, "gone.txt", t.path("gone.txt")).has_value());
    auto hit = build_hit(*folder, "kept.txt", kept);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->path, kept);
    EXPECT_EQ(hit->size, 3u);
}

TEST(SearchFiles, ScopesThatCannotBeListedAnswerNothing) {
    TempTree t;
    t.file("plain.txt", 1);
    t.dir("empty");
    // A scope holding a NUL names nothing, not the folder before the NUL.
    const std::string with_nul = t.root() + std::string("\0", 1) + testing::separator + "x";
    for (const auto& scope : {t.path("missing"), t.path("plain.txt"), t.path("empty"), with_nul}) {
        // The empty query would match any name, so a count of 0 shows that nothing in the scope
        // was listed.
        auto r = search("", scope);
        EXPECT_TRUE(r.hits.empty()) << scope;
        EXPECT_EQ(r.scanned, 0u) << scope;
        EXPECT_FALSE(r.truncated) << scope;
    }
    // An empty query matches every name.
    EXPECT_EQ(search("", t.root()).scanned, 2u);
}

TEST(SearchFiles, AnEmptyScopeNeedsADefaultRoot) {
    // A scope that is given wins and needs no default root, so the missing one is no error here.
    EXPECT_EQ(search_root("/some/where", std::nullopt), "/some/where");
    EXPECT_EQ(search_root("", std::string("/")), "/");
    auto none = search_root("", std::nullopt);
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error(), "Could not find your user folder");
}

TEST(SearchFilesCommand, AnswersItsRecordInOrderAndNeedsBothArguments) {
    TempTree t;
    t.file("clip.mp4", 42);
    AppState state;
    Dispatcher d(command_table(state));
    auto out = call_and_wait(d, "search_files", {{"query", "CLIP"}, {"scope", t.root()}});
    ASSERT_TRUE(out.has_value());
    // Compares the text itself, since parsing would lose the order of the members. The time
    // differs on each run, so it is taken from the answer, and only its place and its form as an
    // integer are checked.
    EXPECT_EQ(*out,
              "{\"hits\":[{\"name\":\"clip.mp4\",\"path\":" + json(t.path("clip.mp4")).dump() +
                  ",\"size\":42,\"is_dir\":false,\"category\":0,\"modified\":" +
                  std::to_string(json::parse(*out)["hits"][0]["modified"].get<std::int64_t>()) +
                  "}],\"scanned\":1,\"truncated\":false}");

    auto missing = call_and_wait(d, "search_files", {{"query", "x"}});
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "command search_files missing required key scope");
}

TEST(SearchFiles, HitsKeptOnTheWayRankAsOneSortOfThemAll) {
    std::vector<SearchHit> all;
    // Equal sizes and equal names in two folders, so ties fall on both sides of every cut.
    for (const char* folder : {"a", "b"})
        for (int i = 0; i < 600; ++i) {
            SearchHit hit;
            // Names repeat every 37 files and sizes every 50, so within one folder no two hits
            // share both. Each pair of name and size occurs exactly twice, once under a and once
            // under b. Every size occurs 24 times, so the cut at 200 falls inside size 41, after 8
            // × 24 = 192 larger hits.
            hit.name = "f" + std::to_string(i % 37);
            hit.path = std::string(folder) + "/" + std::to_string(i) + "/" + hit.name;
            hit.size = static_cast<std::uint64_t>((i * 7919) % 50);
            all.push_back(hit);
        }
    // A folder ranks after all files, so this one must never reach the best 200.
    all.push_back(SearchHit{"a", "a", 0, true, FileCategory::other, std::nullopt});
    auto expected = all;
    rank_hits(expected, 200);
    // The slack runs from 1 to more than the 1,201 hits there are. Parts of 1 hand them over
    // singly, parts of 1,000 as 1,000 and then 201.
    for (std::size_t slack : {std::size_t{1}, std::size_t{97}, std::size_t{5000}})
        for (std::size_t part : {std::size_t{1}, std::size_t{64}, std::size_t{1000}}) {
            std::vector<SearchHit> kept;
            for (std::size_t begin = 0; begin < all.size(); begin += part) {
                const auto end = std::min(all.size(), begin + part);
                keep_best_hits(kept,
                               {all.begin() + static_cast<std::ptrdiff_t>(begin),
                                all.begin() + static_cast<std::ptrdiff_t>(end)},
                               200, slack);
            }
            // The kept hits get the same final ranking as the expected ones, so the two lists can
            // be compared place by place.
            rank_hits(kept, 200);
            // The sizes must agree before the loop uses an index of kept on expected.
            ASSERT_EQ(kept.size(), expected.size()) << slack << " " << part;
            for (std::size_t i = 0; i < kept.size(); ++i)
                EXPECT_EQ(kept[i].path, expected[i].path)
                    << "slack " << slack << ", parts of " << part << ", at " << i;
        }
}

}  // namespace
}  // namespace quillbay
