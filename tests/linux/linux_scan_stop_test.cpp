// Stopping a scan: the walk ends from inside, lets go of every folder it opened, and a stopped
// call leaves no thread, descriptor or memory behind, however many are stopped in a row.

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"
#include "core/devjunk/developer_junk_rules.hpp"
#include "core/devjunk/scan_developer_junk.hpp"
#include "core/storage/scan_directory.hpp"
#include "core/walk/folder_walk.hpp"
#include "core/walk/running_scans.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::TempTree;

std::size_t entries_in(const char* folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}
std::size_t open_descriptors() { return entries_in("/proc/self/fd"); }
std::size_t running_threads() { return entries_in("/proc/self/task"); }

// Waits for `settled` to hold: a thread that has sent its answer still takes a moment to end.
template <class Fn>
bool eventually(Fn settled) {
    for (int i = 0; i < 500; ++i) {
        if (settled()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return settled();
}

// `wide` folders, each holding `wide` folders of `deep` nested levels with a few files each, made
// in memory where there is a tmpfs: thousands of folders, made and removed in well under a second.
struct LargeTree {
    LargeTree(int wide, int deep)
        : tree(fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) {
        int root = ::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY);
        for (int a = 0; a < wide; ++a) {
            const std::string an = "a" + std::to_string(a);
            ::mkdirat(root, an.c_str(), 0755);
            int af = ::openat(root, an.c_str(), O_RDONLY | O_DIRECTORY);
            for (int b = 0; b < wide; ++b) {
                const std::string bn = "b" + std::to_string(b);
                ::mkdirat(af, bn.c_str(), 0755);
                int fd = ::openat(af, bn.c_str(), O_RDONLY | O_DIRECTORY);
                for (int d = 0; d < deep; ++d) {
                    for (const char* f : {"x.txt", "y.mp3", "z.png"}) {
                        int file = ::openat(fd, f, O_CREAT | O_WRONLY, 0644);
                        (void)!::write(file, "data", 4);
                        ::close(file);
                    }
                    ::mkdirat(fd, "d", 0755);
                    int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
                    ::close(fd);
                    fd = next;
                }
                ::close(fd);
                folders += deep + 1;
            }
            ::close(af);
            folders += 1;
        }
        ::close(root);
        folders += 1;
    }
    TempTree tree;
    int folders = 0;
};

struct Visits {
    int count = 0;
    Visits& operator+=(const Visits& other) {
        count += other.count;
        return *this;
    }
};

TEST(WalkStop, TheWalkerStopsFromInsideAndLetsGoOfEveryFolder) {
    LargeTree large(12, 10);
    const auto descriptors = open_descriptors();
    constexpr int kStopAfter = 40;
    WalkStop stop;
    std::atomic<int> seen{0};
    auto look = look_at_root(large.tree.root(), true, platform::MountTable::read(),
                             VirtualRoot::refuse, &stop);
    ASSERT_EQ(look.kind, RootLook::Kind::folder);
    struct NoPlace {};
    const auto visited = walk_tree<Visits>(
        std::move(*look.root), NoPlace{},
        [&](const WalkFolder<NoPlace>& here, NoPlace&, Visits& out) {
            ++out.count;
            if (++seen == kStopAfter) stop.stop();
            here.list([&](WalkEntry& entry) {
                if (entry.kind == WalkKind::folder) here.enter(entry, NoPlace{});
            });
        });
    // Only the visits already under way when the stop came finish: one per worker at most.
    const int workers = static_cast<int>(std::thread::hardware_concurrency()) + 1;
    EXPECT_GE(visited.count, kStopAfter);
    EXPECT_LE(visited.count, kStopAfter + workers);
    EXPECT_LT(visited.count, large.folders);
    EXPECT_EQ(open_descriptors(), descriptors);
}

TEST(WalkStop, AStoppedScanAnswersItsOwnTextAndNoPartialResult) {
    LargeTree large(3, 2);
    WalkStop stopped;
    stopped.stop();
    auto scanned = scan_directory(large.tree.root(), &stopped);
    ASSERT_FALSE(scanned);
    EXPECT_EQ(scanned.error(), kScanStoppedText);
    auto developer = scan_developer_junk(large.tree.root(), large.tree.root(),
                                         developer_junk_rules(), std::nullopt, &stopped);
    ASSERT_FALSE(developer);
    EXPECT_EQ(developer.error(), kScanStoppedText);
    // An unset stop changes nothing.
    WalkStop unset;
    ASSERT_TRUE(scan_directory(large.tree.root(), &unset));
    ASSERT_TRUE(scan_developer_junk(large.tree.root(), large.tree.root(), developer_junk_rules(),
                                    std::nullopt, &unset));
}

TEST(RunningScans, StopsOnlyTheScansRunningNow) {
    RunningScans running;
    EXPECT_EQ(running.stop_all(), 0u);
    auto first = running.begin();
    auto second = running.begin();
    {
        auto ended = running.begin();  // answered and gone before the stop
    }
    EXPECT_EQ(running.stop_all(), 2u);
    EXPECT_TRUE(first->stopped());
    EXPECT_TRUE(second->stopped());
    auto later = running.begin();
    EXPECT_FALSE(later->stopped());
    EXPECT_EQ(running.stop_all(), 1u);
}

class ScopedHome {
  public:
    explicit ScopedHome(const std::string& home) {
        if (const char* old = std::getenv("HOME")) old_ = old;
        ::setenv("HOME", home.c_str(), 1);
    }
    ~ScopedHome() {
        if (old_)
            ::setenv("HOME", old_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }

  private:
    std::optional<std::string> old_;
};

std::future<CommandOutcome> start(Dispatcher& d, const std::string& name, json args) {
    auto answer = std::make_shared<std::promise<CommandOutcome>>();
    auto future = answer->get_future();
    EXPECT_TRUE(d.dispatch(name, std::move(args),
                           [answer](CommandOutcome out) { answer->set_value(out); }));
    return future;
}

// A hundred scans of a large tree, each stopped at a different point, through the commands the
// page calls. Each answers at once, either stopped or whole, and afterwards the process holds
// the threads, descriptors and memory it held before the first.
TEST(StopScan, HundredStoppedScansLeaveNoThreadDescriptorOrMemoryBehind) {
    LargeTree large(16, 12);
    ScopedHome home(large.tree.root());
    AppState state;
    Dispatcher d(command_table(state));
    for (const char* stop : {"stop_scan", "stop_developer_scan"}) {
        auto idle = call_and_wait(d, stop, json::object());
        ASSERT_TRUE(idle) << idle.error();
        EXPECT_EQ(*idle, "false") << stop << " with no scan running";
    }

    // A first whole scan starts the pool's threads, which stay for the life of the process.
    auto whole = call_and_wait(d, "scan_directory", {{"path", large.tree.root()}});
    ASSERT_TRUE(whole) << whole.error();
    ASSERT_TRUE(call_and_wait(d, "scan_developer_junk", {{"root", ""}}));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto threads = running_threads();
    const auto descriptors = open_descriptors();
    const auto memory = mallinfo2().uordblks;

    int stopped = 0;
    for (int i = 0; i < 100; ++i) {
        const bool developer = i % 4 == 3;
        auto answer = developer ? start(d, "scan_developer_junk", {{"root", ""}})
                                : start(d, "scan_directory", {{"path", large.tree.root()}});
        std::this_thread::sleep_for(std::chrono::microseconds(300 * (i % 10)));
        auto stop =
            call_and_wait(d, developer ? "stop_developer_scan" : "stop_scan", json::object());
        ASSERT_TRUE(stop);
        auto out = answer.get();
        if (!out) {
            EXPECT_EQ(out.error(), kScanStoppedText);
            EXPECT_EQ(*stop, "true");
            ++stopped;
        } else if (!developer) {
            EXPECT_EQ(json::parse(*out)["tree"], json::parse(*whole)["tree"])
                << "a scan that ended first is whole";
        }
    }
    EXPECT_GT(stopped, 0);

    EXPECT_TRUE(eventually([&] { return running_threads() <= threads; }))
        << running_threads() << " threads, " << threads << " before";
    EXPECT_TRUE(eventually([&] { return open_descriptors() == descriptors; }))
        << open_descriptors() << " descriptors, " << descriptors << " before";
    // What a stopped walk built is freed with it; allow for the allocator's own bookkeeping.
    EXPECT_LT(mallinfo2().uordblks, memory + (4u << 20));
}

}  // namespace
}  // namespace quillbay
