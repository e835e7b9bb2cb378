// Sizes as the disk holds them: a file with several names counts once over all of them, and a
// sparse file counts the room it occupies.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/storage/freed_bytes.hpp"
#include "core/storage/measure_path.hpp"
#include "core/storage/scan_directory.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

using testing::TempTree;

// Not a multiple of three, so the shares' rounding shows.
constexpr std::uint64_t kShared = 3'000'002;
constexpr std::uint64_t kShare = kShared / 3;
constexpr std::uint64_t kSole = 100'000;

const ScanNode* node_at(const ScanNode& root, const std::vector<std::string>& names) {
    const ScanNode* at = &root;
    for (const auto& name : names) {
        const ScanNode* next = nullptr;
        for (const auto& c : at->children)
            if (c.name == name) next = &c;
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

std::string json_of(const ScanResult& r) {
    JsonWriter w;
    write_json(w, r.tree);
    for (const auto& c : r.categories) write_json(w, c);
    return w.str();
}

TEST(DiskSizes, AFileWithThreeNamesCountsOnceOverThem) {
    struct Case {
        const char* what;
        std::vector<std::string> names;   // the first is written, the others are links to it
        std::uint64_t names_inside;       // of them, below "root"
        std::uint64_t root_size;          // of the scan of "root"
        std::vector<std::string> folder;  // a folder below root and its size
        std::uint64_t folder_size;
    };
    const Case cases[] = {
        {"three names in one folder",
         {"root/a/one.mp4", "root/a/two.mp4", "root/a/three.mp4"},
         3,
         3 * kShare,
         {"a"},
         3 * kShare},
        {"names in sibling folders",
         {"root/a/one.mp4", "root/b/two.mp4", "root/c/three.mp4"},
         3,
         3 * kShare,
         {"b"},
         kShare},
        {"one name outside the scanned folder",
         {"root/a/one.mp4", "root/a/deep/two.mp4", "outside/three.mp4"},
         2,
         2 * kShare,
         {"a", "deep"},
         kShare},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree t;
        t.file(c.names[0], kShared);
        for (std::size_t i = 1; i < c.names.size(); ++i) {
            ::mkdir(t.path(c.names[i].substr(0, c.names[i].rfind('/'))).c_str(), 0755);
            ASSERT_EQ(::link(t.path(c.names[0]).c_str(), t.path(c.names[i]).c_str()), 0);
        }
        t.file("root/sole.txt", kSole);

        auto r = scan_directory(t.path("root"));
        ASSERT_TRUE(r.has_value()) << r.error();
        EXPECT_EQ(r->tree.size, c.root_size + kSole);
        EXPECT_EQ(r->tree.file_count, c.names_inside + 1);  // names, as listed
        EXPECT_EQ(r->categories[0].bytes, c.root_size);     // video
        EXPECT_EQ(r->categories[3].bytes, kSole);           // document
        EXPECT_EQ(measure_path(t.path("root")).size, c.root_size + kSole);
        // Within a byte per name of the whole file when every name lies below.
        if (c.names_inside == 3) {
            EXPECT_LT(kShared - c.root_size, 3u);
        }

        const ScanNode* folder = node_at(r->tree, c.folder);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->size, c.folder_size);
        const ScanNode* name = node_at(r->tree, {"a", "one.mp4"});
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->size, kShare);
        EXPECT_EQ(name->links, 3u);
        EXPECT_EQ(node_at(r->tree, {"sole.txt"})->links, 1u);

        // However the pool ordered the walk, the same tree comes back.
        auto again = scan_directory(t.path("root"));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(json_of(*again), json_of(*r));
    }
}

TEST(DiskSizes, AFileIsFreedOnlyWithItsLastName) {
    TempTree t;
    t.file("snap/1/data.bin", kShared);
    for (auto n : {"2", "3"}) {
        ::mkdir(t.path(std::string("snap/") + n).c_str(), 0755);
        ASSERT_EQ(::link(t.path("snap/1/data.bin").c_str(),
                         t.path(std::string("snap/") + n + "/data.bin").c_str()),
                  0);
    }
    t.file("snap/1/own.txt", kSole);
    const auto mounts = platform::MountTable::read();
    auto top = platform::Folder::open(t.path("snap"));
    ASSERT_TRUE(top.has_value());
    const auto one = held_bytes(*top, "1", mounts);
    const auto two = held_bytes(*top, "2", mounts);
    const auto three = held_bytes(*top, "3", mounts);

    struct Case {
        const char* what;
        std::vector<const HeldBytes*> removed;
        std::uint64_t freed;
    };
    const Case cases[] = {
        {"one of three names", {&two}, 0},
        {"one of three, with a file of its own", {&one}, kSole},
        {"two of three", {&two, &three}, 0},
        {"all three", {&one, &two, &three}, kShared + kSole},
        {"all three in another order", {&three, &one, &two}, kShared + kSole},
    };
    for (const auto& c : cases) {
        FreedBytes freed;
        std::uint64_t total = 0;
        for (const auto* item : c.removed) total += freed.record(*item);
        EXPECT_EQ(total, c.freed) << c.what;
    }
    // The whole folder holds every name: it frees the file once.
    FreedBytes whole;
    EXPECT_EQ(whole.record(held_bytes(*platform::Folder::open(t.root()), "snap", mounts)),
              kShared + kSole);
}

TEST(DiskSizes, AFileCountsTheRoomItOccupiesNeverMoreThanItsLength) {
    TempTree t;
    t.sparse("root/hole.img", 200ull * 1024 * 1024);  // nothing written: no room taken
    t.file("root/odd.txt", 1001);                     // a part block: its exact length
    // Some data at the start of a long hole.
    const auto part = t.file("root/part.img", 64 * 1024);
    ASSERT_EQ(::truncate(part.c_str(), 100ll * 1024 * 1024), 0);
    struct stat st {};
    ASSERT_EQ(::stat(part.c_str(), &st), 0);
    const auto part_room = static_cast<std::uint64_t>(st.st_blocks) * 512;
    ASSERT_LT(part_room, 1024u * 1024) << "the file system did not keep the file sparse";

    struct Case {
        const char* name;
        std::uint64_t counted;
    };
    const Case cases[] = {{"hole.img", 0}, {"odd.txt", 1001}, {"part.img", part_room}};
    for (const auto& c : cases)
        EXPECT_EQ(measure_path(t.path(std::string("root/") + c.name)).size, c.counted) << c.name;
    auto r = scan_directory(t.path("root"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->tree.size, 1001 + part_room);
}

}  // namespace
}  // namespace quillbay
