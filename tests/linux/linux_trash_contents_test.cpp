// What the trash holds, emptying it and undoing a move, on fixture trash folders: HOME and
// XDG_DATA_HOME point into the test's temporary folder, and a folder of it stands in for a
// mounted volume's top, so neither the real trash nor a real volume is touched.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/mount_table.hpp"
#include "core/platform/trash_bins.hpp"
#include "core/storage/delete_to_trash.hpp"
#include "core/storage/trash_contents.hpp"
#include "core/storage/trash_undo.hpp"
#include "tests/linux/fifo_fixture.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class TrashContents : public ::testing::Test {
  protected:
    TrashContents() {
        tree_.dir("data");
        volume_.points.push_back({vol_, device_of(vol_), platform::MountPolicy::enter});
    }

    static std::uint64_t device_of(const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_dev;
    }

    platform::TrashBins bins() const { return platform::trash_bins(volume_); }
    TrashSummary summary() const { return trash_summary(bins(), mounts()); }
    std::expected<EmptiedTrash, std::string> empty(std::uint64_t confirmed) const {
        return empty_trash(bins(), confirmed, mounts());
    }
    std::shared_ptr<const platform::MountTable> mounts() const {
        return std::make_shared<const platform::MountTable>(volume_);
    }

    // A trash folder made by hand, as another program (or a neighbour) would leave it.
    void record(const std::string& trash, const std::string& name, const std::string& text) const {
        std::ofstream(fs::path(trash) / "info" / (name + ".trashinfo")) << text;
    }
    static std::string record_text(const std::string& path) {
        return "[Trash Info]\nPath=" + path + "\nDeletionDate=2026-01-02T03:04:05\n";
    }

    testing::TempTree tree_;
    std::string home_ = tree_.dir("home");
    std::string vol_ = fs::canonical(tree_.dir("vol")).string();
    std::string trash_ = fs::weakly_canonical(tree_.path("data/Trash")).string();
    std::string uid_ = std::to_string(::geteuid());
    testing::ScopedEnv home_env_{"HOME", home_};
    testing::ScopedEnv data_env_{"XDG_DATA_HOME", tree_.path("data")};
    platform::MountTable volume_;
};

// The whole round: what the move answers, the summary, and emptying it through planted links,
// pipes and records that name places outside the home, with nothing outside the trash touched.
TEST_F(TrashContents, EmptyingDeletesOnlyWhatLiesInTheTrashFolders) {
    tree_.file("home/a.txt", 1000);
    tree_.file("home/photos/1.jpg", 2000);
    tree_.file("home/photos/deep/2.jpg", 3000);
    auto moved = move_items_to_trash({tree_.path("home/a.txt"), tree_.path("home/photos")});
    ASSERT_TRUE(moved) << moved.error();
    EXPECT_EQ(moved->freed, 6000u);
    ASSERT_EQ(moved->moved.size(), 2u);
    EXPECT_EQ(moved->moved[0].path, fs::canonical(home_).string() + "/a.txt");
    EXPECT_EQ(moved->moved[0].trash, trash_);
    EXPECT_EQ(moved->moved[0].name, "a.txt");
    EXPECT_EQ(moved->moved[1].name, "photos");

    // What a neighbour (or a careless tool) could plant: links out of the trash, inside a
    // trashed folder and as the items themselves, a pipe, and records naming places outside.
    const std::string outside = tree_.dir("outside");
    tree_.file("outside/keep.txt", 500);
    tree_.symlink("data/Trash/files/photos/deep/out", outside);
    tree_.symlink("data/Trash/files/link-item", outside);
    testing::make_fifo(tree_.path("data/Trash/files/pipe"));
    record(trash_, "link-item", record_text(outside));
    record(trash_, "ghost", record_text("/etc/passwd"));  // its item is already gone
    tree_.symlink("data/Trash/info/pointing.trashinfo", outside + "/keep.txt");

    // A volume's trash, in the sticky shared folder, and its own one beside it.
    fs::create_directories(vol_ + "/.Trash");
    fs::permissions(vol_ + "/.Trash", fs::perms::all | fs::perms::sticky_bit);
    tree_.file("vol/.Trash/" + uid_ + "/files/v1.bin", 700);
    tree_.dir("vol/.Trash/" + uid_ + "/info");
    record(vol_ + "/.Trash/" + uid_, "v1.bin", record_text("stuff/v1.bin"));
    tree_.file("vol/.Trash-" + uid_ + "/files/v2.bin", 800);
    tree_.dir("vol/.Trash-" + uid_ + "/info");

    auto seen = summary();
    ASSERT_EQ(seen.folders.size(), 3u);
    EXPECT_EQ(seen.folders[0].path, trash_);
    EXPECT_EQ(seen.folders[0].items, 4u);  // a.txt, photos, link-item, pipe
    EXPECT_EQ(seen.folders[1].path, vol_ + "/.Trash/" + uid_);
    EXPECT_EQ(seen.folders[2].path, vol_ + "/.Trash-" + uid_);
    EXPECT_EQ(seen.items, 6u);
    // The planted link counts as what it is, a link, never as the folder it leads to.
    EXPECT_EQ(seen.bytes, 6000u + 700 + 800 +
                              2 * testing::link_length(tree_.path("data/Trash/files/link-item")));
    EXPECT_TRUE(seen.passed_over.empty());

    // A count other than the one confirmed deletes nothing.
    auto refused = empty(5);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), changed_trash_text(6, 5));
    EXPECT_TRUE(fs::exists(tree_.path("data/Trash/files/a.txt")));

    bool done = testing::ends_without_waiting({tree_.path("data/Trash/files/pipe")}, [&] {
        auto emptied = empty(6);
        ASSERT_TRUE(emptied) << emptied.error();
        EXPECT_EQ(emptied->items, 6u);
        EXPECT_TRUE(emptied->failed.empty())
            << emptied->failed[0].path << ": " << emptied->failed[0].reason;
    });
    ASSERT_TRUE(done) << "emptying waited on a pipe";

    for (const auto& folder : {trash_, vol_ + "/.Trash/" + uid_, vol_ + "/.Trash-" + uid_}) {
        EXPECT_TRUE(fs::is_empty(folder + "/files")) << folder;
        EXPECT_TRUE(fs::is_empty(folder + "/info")) << folder;
    }
    EXPECT_EQ(fs::file_size(outside + "/keep.txt"), 500u);
    EXPECT_TRUE(fs::exists("/etc/passwd"));
    EXPECT_EQ(summary().items, 0u);
}

// A trash folder that is not this user's own, or that leads elsewhere, is named and left alone.
TEST_F(TrashContents, AnotherUsersTrashIsPassedOverWithItsReason) {
    struct Case {
        const char* what;
        std::function<void(testing::TempTree&, const std::string&)> lay;
        const char* reason;
    };
    const Case cases[] = {
        {"owned by nobody",
         [](testing::TempTree& t, const std::string& own) {
             t.file("vol/" + own + "/files/theirs.bin", 40);
             t.dir("vol/" + own + "/info");
             fs::path p = t.path("vol/" + own);
             EXPECT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
         },
         "belongs to another user"},
        {"its files folder owned by nobody",
         [](testing::TempTree& t, const std::string& own) {
             t.file("vol/" + own + "/files/theirs.bin", 40);
             t.dir("vol/" + own + "/info");
             fs::path p = t.path("vol/" + own + "/files");
             EXPECT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
         },
         "files: it belongs to another user"},
        {"a link to a folder elsewhere",
         [](testing::TempTree& t, const std::string& own) {
             t.file("elsewhere/files/theirs.bin", 40);
             t.dir("elsewhere/info");
             t.symlink("vol/" + own, t.path("elsewhere"));
         },
         "it is a link, which is never followed"},
        {"its files folder a link",
         [](testing::TempTree& t, const std::string& own) {
             t.file("elsewhere/theirs.bin", 40);
             t.dir("vol/" + own + "/info");
             t.symlink("vol/" + own + "/files", t.path("elsewhere"));
         },
         "files is a link, which is never followed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tree_.path("vol"));
        fs::remove_all(tree_.path("elsewhere"));
        tree_.dir("vol");
        c.lay(tree_, ".Trash-" + uid_);
        auto seen = summary();
        EXPECT_EQ(seen.items, 0u);
        ASSERT_EQ(seen.passed_over.size(), 1u);
        EXPECT_EQ(seen.passed_over[0].path, vol_ + "/.Trash-" + uid_);
        EXPECT_NE(seen.passed_over[0].reason.find(c.reason), std::string::npos)
            << seen.passed_over[0].reason;
        auto emptied = empty(0);
        ASSERT_TRUE(emptied) << emptied.error();
        EXPECT_EQ(emptied->passed_over.size(), 1u);
        EXPECT_TRUE(fs::exists(tree_.path("vol/.Trash-" + uid_ + "/files/theirs.bin")) ||
                    fs::exists(tree_.path("elsewhere/files/theirs.bin")) ||
                    fs::exists(tree_.path("elsewhere/theirs.bin")));
    }
}

// A trashed folder's size comes from the trash's own cache while its record is unchanged; a
// stale line is measured anew, and emptying takes the lines of what it deleted.
TEST_F(TrashContents, TheFolderSizeCacheIsUsedWhileValidAndForgotten) {
    tree_.dir("data/Trash/info");
    tree_.file("data/Trash/files/big/x", 100);
    tree_.file("data/Trash/files/stale/y", 200);
    record(trash_, "big", record_text("/somewhere/big"));
    record(trash_, "stale", record_text("/somewhere/stale"));
    auto mtime = [&](const std::string& name) {
        struct stat st {};
        ::stat((trash_ + "/info/" + name + ".trashinfo").c_str(), &st);
        return std::to_string(st.st_mtime);
    };
    std::ofstream(trash_ + "/directorysizes")
        << "5000000 " << mtime("big") << " big\n"
        << "9000000 " << std::stoll(mtime("stale")) - 10 << " stale\n";
    EXPECT_EQ(summary().bytes, 5'000'000u + 200);

    auto emptied = empty(2);
    ASSERT_TRUE(emptied) << emptied.error();
    EXPECT_EQ(emptied->bytes, 5'000'000u + 200);
    EXPECT_FALSE(fs::exists(trash_ + "/directorysizes"));
}

// Undo puts back what the move wrote, from its records, only into a free place reached without
// a link; a record changed since, or a taken place, keeps the item in the trash and says why.
TEST_F(TrashContents, UndoPutsBackOnlyWhatItsRecordsSayIntoFreePlaces) {
    tree_.file("home/docs/a.txt", 10);
    tree_.file("home/docs/b.txt", 20);
    tree_.file("home/docs/c.txt", 30);
    tree_.file("home/moved/d.txt", 40);
    tree_.file("home/e.txt", 50);
    auto moved = move_items_to_trash({tree_.path("home/docs/a.txt"), tree_.path("home/docs/b.txt"),
                                      tree_.path("home/docs/c.txt"), tree_.path("home/moved/d.txt"),
                                      tree_.path("home/e.txt")});
    ASSERT_TRUE(moved) << moved.error();
    ASSERT_EQ(moved->moved.size(), 5u);

    // b's place is taken; c's record now names somewhere else; d's folder became a link.
    tree_.file("home/docs/b.txt", 99);
    record(trash_, "c.txt", record_text(tree_.path("outside/c.txt")));
    fs::rename(tree_.path("home/moved"), tree_.path("home/real"));
    tree_.symlink("home/moved", tree_.path("home/real"));
    // e is gone from the trash already (restored by a file manager, say).
    fs::remove(trash_ + "/files/e.txt");

    auto undone = undo_trash(moved->moved, bins());
    ASSERT_EQ(undone.restored.size(), 1u);
    EXPECT_EQ(undone.restored[0], moved->moved[0].path);
    EXPECT_EQ(fs::file_size(tree_.path("home/docs/a.txt")), 10u);
    EXPECT_FALSE(fs::exists(trash_ + "/info/a.txt.trashinfo"));

    ASSERT_EQ(undone.failed.size(), 4u);
    const std::pair<std::string, std::string> reasons[] = {
        {"b.txt", "something else now has its name there"},
        {"c.txt", "its record now names " + tree_.path("outside/c.txt")},
        {"d.txt", "passes through a link"},
        {"e.txt", "it is no longer in the trash"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(undone.failed[i].path.ends_with(reasons[i].first)) << undone.failed[i].path;
        EXPECT_NE(undone.failed[i].reason.find(reasons[i].second), std::string::npos)
            << undone.failed[i].reason;
    }
    // Nothing was overwritten, nothing went where the changed record pointed, and what could
    // not go back is still in the trash with its record.
    EXPECT_EQ(fs::file_size(tree_.path("home/docs/b.txt")), 99u);
    EXPECT_FALSE(fs::exists(tree_.path("outside/c.txt")));
    EXPECT_FALSE(fs::exists(tree_.path("home/real/d.txt")));
    for (auto name : {"b.txt", "c.txt", "d.txt"}) {
        EXPECT_TRUE(fs::exists(trash_ + "/files/" + name)) << name;
        EXPECT_TRUE(fs::exists(trash_ + "/info/" + std::string(name) + ".trashinfo")) << name;
    }

    // Items claimed to lie in a folder that is no trash of this user's are never touched.
    auto stranger = undo_trash({{tree_.path("home/x"), tree_.dir("not-a-trash"), "x"}}, bins());
    ASSERT_EQ(stranger.failed.size(), 1u);
    EXPECT_NE(stranger.failed[0].reason.find("is not one of this user's"), std::string::npos);
}

// A volume's trash keeps paths relative to its top; undo reads them against that top.
TEST_F(TrashContents, UndoFromAVolumeTrashReadsRelativeRecords) {
    const std::string own = vol_ + "/.Trash-" + uid_;
    tree_.file("vol/.Trash-" + uid_ + "/files/v.bin", 70);
    tree_.dir("vol/.Trash-" + uid_ + "/info");
    tree_.dir("vol/stuff");
    record(own, "v.bin", record_text("stuff/v.bin"));
    // A record that climbs out of the volume is no place to put anything.
    tree_.file("vol/.Trash-" + uid_ + "/files/w.bin", 70);
    record(own, "w.bin", record_text("../w.bin"));

    auto undone = undo_trash(
        {{vol_ + "/stuff/v.bin", own, "v.bin"}, {vol_ + "/../w.bin", own, "w.bin"}}, bins());
    ASSERT_EQ(undone.restored.size(), 1u);
    EXPECT_EQ(fs::file_size(vol_ + "/stuff/v.bin"), 70u);
    ASSERT_EQ(undone.failed.size(), 1u);
    EXPECT_NE(undone.failed[0].reason.find("no plain path"), std::string::npos)
        << undone.failed[0].reason;
    EXPECT_TRUE(fs::exists(own + "/files/w.bin"));
}

// Records that are no records: each is passed over with its reason, the item left in place.
TEST_F(TrashContents, BrokenRecordsAreRefusedWithTheirReason) {
    tree_.dir("data/Trash/info");
    const std::string place = tree_.path("home/r.bin");
    struct Case {
        const char* name;
        std::function<void()> lay;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [] {}, "cannot be read"},
        {"broken", [&] { record(trash_, "broken", "Path=" + place + "\n"); }, "names no place"},
        {"huge", [&] { record(trash_, "huge", record_text(place) + std::string(100'000, '#')); },
         "larger than"},
        {"link",
         [&] {
             tree_.file("outside/r.trashinfo", 0);
             std::ofstream(tree_.path("outside/r.trashinfo")) << record_text(place);
             tree_.symlink("data/Trash/info/link.trashinfo", tree_.path("outside/r.trashinfo"));
         },
         "it is a link"},
        {"pipe", [&] { testing::make_fifo(trash_ + "/info/pipe.trashinfo"); },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree_.file(std::string("data/Trash/files/") + c.name, 5);
        c.lay();
        bool done = testing::ends_without_waiting({trash_ + "/info/pipe.trashinfo"}, [&] {
            auto undone = undo_trash({{place, trash_, c.name}}, bins());
            ASSERT_EQ(undone.failed.size(), 1u);
            EXPECT_NE(undone.failed[0].reason.find(c.reason), std::string::npos)
                << undone.failed[0].reason;
        });
        EXPECT_TRUE(done);
        EXPECT_FALSE(fs::exists(place));
        EXPECT_TRUE(fs::exists(trash_ + "/files/" + c.name));
    }
}

}  // namespace
}  // namespace quillbay
