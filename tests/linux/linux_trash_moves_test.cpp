// Every move of a user's item moves the item that was checked: through links and ".." as the
// system resolves them, while the test's own threads swap a folder on the path for a link, and
// for names that are not UTF-8. In this process, with HOME and XDG_DATA_HOME in the test's
// temporary folder, so the trash written to is the test's own.

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/apps/application_detail.hpp"
#include "core/apps/uninstall_application.hpp"
#include "core/platform/linux/owned_fd.hpp"
#include "core/search/search_files.hpp"
#include "core/storage/delete_to_trash.hpp"
#include "core/text/utf8.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;
using platform::OwnedFd;

class TrashMoves : public ::testing::Test {
  protected:
    TrashMoves() {
        where_.home = home_;
        where_.leftover_places = {{tree_.path("home/.config"), "Settings"},
                                  {tree_.path("home/.cache"), "Cache"}};
        where_.removal_folders = {tree_.path("home/.config"), tree_.path("home/.cache")};
        where_.packages = {tree_.path("no-status"), tree_.path("no-info"), tree_.path("no-apps")};
    }

    // The bytes of `name` in the open folder `fd`, or nothing when it is not there.
    static std::optional<std::string> read_at(int fd, const std::string& name) {
        OwnedFd file(::openat(fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!file.valid()) return std::nullopt;
        std::string out(64, '\0');
        auto n = ::read(file.get(), out.data(), out.size());
        out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return out;
    }
    static void write_at(int fd, const std::string& name, const std::string& text) {
        OwnedFd file(::openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        ASSERT_TRUE(file.valid());
        ASSERT_EQ(::write(file.get(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    static OwnedFd open_folder(const std::string& path) {
        return OwnedFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }

    // Every item in the trash whose content is `text`.
    std::vector<std::string> trashed_with(const std::string& text) const {
        std::vector<std::string> found;
        const fs::path files = tree_.path("data/Trash/files");
        if (!fs::exists(files)) return found;
        for (const auto& e : fs::recursive_directory_iterator(files))
            if (e.is_regular_file() && testing::slurp(e.path()) == text)
                found.push_back(e.path().string());
        return found;
    }

    testing::TempTree tree_;
    std::string home_ = tree_.dir("home");
    testing::ScopedEnv home_env_{"HOME", home_};
    testing::ScopedEnv data_env_{"XDG_DATA_HOME", tree_.path("data")};
    platform::AppLocations where_;
};

// "x" leads three folders down; the system then climbs from there, while tidying the text
// would climb from "x"'s own folder and land outside the home.
TEST_F(TrashMoves, DotDotAfterALinkMovesWhatTheSystemResolvesInBothCommands) {
    tree_.dir("home/.cache/d1/d2/d3");
    tree_.symlink("home/.cache/x", tree_.path("home/.cache/d1/d2/d3"));
    tree_.file("outside/v.txt", 700);
    const std::string target = tree_.path("home/.cache/x/../../../outside/v.txt");

    tree_.file("home/.cache/outside/v.txt", 30);
    auto freed = uninstall_application("", {target}, where_);
    ASSERT_TRUE(freed.has_value()) << freed.error();
    EXPECT_EQ(*freed, 30u);
    EXPECT_FALSE(fs::exists(tree_.path("home/.cache/outside/v.txt")));
    EXPECT_EQ(fs::file_size(tree_.path("outside/v.txt")), 700u);
    // Restored to where it really was.
    EXPECT_NE(testing::slurp(tree_.path("data/Trash/info/v.txt.trashinfo"))
                  .find("\nPath=" + tree_.path("home/.cache/outside/v.txt") + "\n"),
              std::string::npos);

    tree_.file("home/.cache/outside/v.txt", 40);
    auto moved = delete_to_trash({target});
    ASSERT_TRUE(moved.has_value()) << moved.error();
    EXPECT_EQ(*moved, 40u);
    EXPECT_FALSE(fs::exists(tree_.path("home/.cache/outside/v.txt")));
    EXPECT_EQ(fs::file_size(tree_.path("outside/v.txt")), 700u);

    // Where the system's resolution does lead out of the allowed folders, the uninstall says so
    // and moves nothing.
    tree_.symlink("home/.cache/out", tree_.path("outside"));
    tree_.file("home/.config/nova/settings", 5);
    const std::string leaving = tree_.path("home/.cache/out/../outside/v.txt");
    auto refused = uninstall_application(tree_.path("home/.config/nova"), {leaving}, where_);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "Refusing to remove " + leaving +
                                   ": it is outside the program and app data folders.");
    EXPECT_EQ(fs::file_size(tree_.path("outside/v.txt")), 700u);
    EXPECT_TRUE(fs::exists(tree_.path("home/.config/nova/settings")));
}

// Another user turns a folder the user found in a shared sticky folder into a link to the user's
// own files, after the user looked: nothing moves through a link that is neither the user's nor
// the administrator's, whichever removal asks, while such a link of the user's own still leads.
TEST_F(TrashMoves, ALinkPlantedByAnotherUserIsNeverPassedThrough) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no account named nobody to own the link";
    const std::string shared = tree_.dir("shared");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    tree_.dir("shared/x");
    tree_.file("home/Documents/thesis.odt", 3000);
    tree_.symlink("shared/x/y", home_);
    if (::lchown(tree_.path("shared/x/y").c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
        GTEST_SKIP() << "cannot give the link to another user here (needs root): "
                     << std::strerror(errno);
    const std::string found = tree_.path("shared/x/y/Documents");

    auto moved = delete_to_trash({found});
    ASSERT_FALSE(moved.has_value());
    EXPECT_EQ(moved.error(), "Refusing to move " + found + ": a folder on its path, " +
                                 tree_.path("shared/x/y") + ", is a link owned by another user.");
    EXPECT_TRUE(fs::exists(tree_.path("home/Documents/thesis.odt")));

    // Reached through a link of the user's own that leads to the planted one: still refused.
    tree_.dir("home/.cache");
    tree_.symlink("home/.cache/mine", tree_.path("shared/x/y/.config"));
    tree_.file("home/.config/nova/settings", 5);
    const std::string through = tree_.path("home/.cache/mine/nova/settings");
    auto removed = uninstall_application("", {through}, where_);
    ASSERT_FALSE(removed.has_value());
    EXPECT_NE(removed.error().find("a folder on its path, " + tree_.path("shared/x/y") +
                                   ", is a link owned by another user"),
              std::string::npos)
        << removed.error();
    EXPECT_TRUE(fs::exists(tree_.path("home/.config/nova/settings")));

    // The same link given back to the user (root here) leads as any link does.
    ASSERT_EQ(::lchown(tree_.path("shared/x/y").c_str(), ::geteuid(), ::getegid()), 0);
    auto freed = uninstall_application("", {through}, where_);
    ASSERT_TRUE(freed.has_value()) << freed.error();
    EXPECT_EQ(*freed, 5u);
    moved = delete_to_trash({found});
    ASSERT_TRUE(moved.has_value()) << moved.error();
    EXPECT_EQ(*moved, 3000u);
}

// A hit the search found far deeper than the longest path the system takes in one piece moves
// to the trash as the search reached it, one folder at a time, and only that file goes.
TEST_F(TrashMoves, AHitDeeperThanTheLongestPathIsMoved) {
    constexpr int kDepth = 2'600;
    std::vector<OwnedFd> chain;
    chain.push_back(open_folder(tree_.dir("deep")));
    for (int i = 0; i < kDepth; ++i) {
        ASSERT_EQ(::mkdirat(chain.back().get(), "dd", 0755), 0);
        chain.emplace_back(::openat(chain.back().get(), "dd", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(chain.back().valid());
    }
    write_at(chain.back().get(), "needle.txt", "found");
    write_at(chain.back().get(), "stays.txt", "kept");

    auto found = search_files("needle", tree_.path("deep"));
    ASSERT_TRUE(found.has_value()) << found.error();
    ASSERT_EQ(found->hits.size(), 1u);
    const std::string hit = found->hits[0].path;
    ASSERT_GT(hit.size(), std::size_t{PATH_MAX});

    auto moved = delete_to_trash({hit});
    ASSERT_TRUE(moved.has_value()) << moved.error();
    EXPECT_EQ(*moved, 5u);
    EXPECT_EQ(read_at(chain.back().get(), "needle.txt"), std::nullopt);
    EXPECT_EQ(read_at(chain.back().get(), "stays.txt"), "kept");
    EXPECT_EQ(trashed_with("found").size(), 1u);
    EXPECT_NE(testing::slurp(tree_.path("data/Trash/info/needle.txt.trashinfo"))
                  .find("\nPath=" + hit + "\n"),
              std::string::npos);

    // Taken down from the bottom: the tree is too deep to remove by its paths.
    ::unlinkat(chain.back().get(), "stays.txt", 0);
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
        chain.pop_back();
        ::unlinkat(chain.back().get(), "dd", AT_REMOVEDIR);
    }
}

// The test's own thread swaps a folder on the path with a link to a folder the move must never
// take from, as fast as it can, while the commands run again and again. Whatever each call
// answers, the item on the far side of the link never moves.
TEST_F(TrashMoves, AFolderSwappedForALinkMeanwhileNeverLetsAnOutsideItemMove) {
    struct Case {
        const char* what;
        std::string far_side;  // where the link leads
        bool uninstall;
    };
    // For the uninstall the far side lies outside every allowed folder; for the plain move, in
    // the trash itself, which nothing moves out of.
    const Case cases[] = {
        {"uninstall", tree_.path("outside"), true},
        {"delete to trash", tree_.path("data/Trash/files"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tree_.path("home/.config"));
        fs::remove_all(tree_.path("data"));
        fs::remove_all(tree_.path("outside"));
        tree_.file("home/.config/App/item", 6);
        fs::create_directories(c.far_side);
        {
            OwnedFd far(open_folder(c.far_side));
            write_at(far.get(), "item", "far away");
        }
        tree_.symlink("home/.config/App.swap", c.far_side);
        OwnedFd real(open_folder(tree_.path("home/.config/App")));
        OwnedFd far(open_folder(c.far_side));
        const std::string app = tree_.path("home/.config/App");
        const std::string swap = tree_.path("home/.config/App.swap");
        if (::renameat2(AT_FDCWD, app.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE) != 0)
            GTEST_SKIP() << "this file system cannot exchange names";
        ::renameat2(AT_FDCWD, app.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE);

        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            while (!stop.load(std::memory_order_relaxed))
                ::renameat2(AT_FDCWD, app.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE);
        });
        int moved = 0, kept = 0;
        const std::string target = app + "/item";
        // Until a good number of moves went through (each one a chance for the swap to come
        // between the check and the move), or long enough that the scheduler gave none.
        for (int i = 0; i < 5000 && moved < 200; ++i) {
            if (!read_at(real.get(), "item")) write_at(real.get(), "item", "inside");
            auto answer = c.uninstall ? uninstall_application("", {target}, where_)
                                      : delete_to_trash({target});
            answer ? ++moved : ++kept;
            if (read_at(far.get(), "item") != "far away") break;
        }
        stop = true;
        swapper.join();
        RecordProperty(std::string(c.uninstall ? "uninstall" : "delete") + "_moved", moved);
        RecordProperty(std::string(c.uninstall ? "uninstall" : "delete") + "_kept", kept);

        EXPECT_EQ(read_at(far.get(), "item"), "far away") << "moved after " << moved << " moves";
        if (c.uninstall) {
            EXPECT_EQ(trashed_with("far away"), std::vector<std::string>{});
        }
    }
}

// A leftover named in bytes that are not UTF-8 reaches the page as text with U+FFFD in it; it is
// offered only when that text takes the uninstall back to that one entry, and then it moves. Two
// names that read as the same text reach no one entry: whose they are cannot be shown, so neither
// is offered.
TEST_F(TrashMoves, LeftoversNamedInBytesThatAreNotUtf8AreOfferedOnlyWhereTheyCanBeMoved) {
    tree_.file("home/.config/nova\xff/settings", 120);
    tree_.file("home/.cache/nova\xfe", 10);
    tree_.file("home/.cache/nova\xfd", 20);

    auto related = find_leftovers({"nova"}, where_.leftover_places, removal_folders(where_));
    ASSERT_EQ(related.size(), 1u);
    std::vector<std::string> offered, shown_kept;
    for (const auto& r : related)
        (r.removable ? offered : shown_kept).push_back(to_valid_utf8(r.path));
    const std::string config_shown = tree_.path("home/.config/nova\xEF\xBF\xBD");
    const std::string cache_shown = tree_.path("home/.cache/nova\xEF\xBF\xBD");
    EXPECT_EQ(offered, (std::vector<std::string>{config_shown}));
    EXPECT_EQ(shown_kept, (std::vector<std::string>{}));
    EXPECT_FALSE(std::ranges::any_of(related, [&](const RelatedPath& r) {
        return to_valid_utf8(r.path) == cache_shown;
    }));

    auto freed = uninstall_application("", offered, where_);
    ASSERT_TRUE(freed.has_value()) << freed.error();
    EXPECT_EQ(*freed, 120u);
    EXPECT_FALSE(fs::exists(tree_.path("home/.config/nova\xff")));

    auto refused = uninstall_application("", {cache_shown}, where_);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), cache_shown + " names more than one item; rename it first");
    EXPECT_TRUE(fs::exists(tree_.path("home/.cache/nova\xfe")));
    EXPECT_TRUE(fs::exists(tree_.path("home/.cache/nova\xfd")));
}

}  // namespace
}  // namespace quillbay
