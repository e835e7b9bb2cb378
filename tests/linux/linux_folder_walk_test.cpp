// The edge cases every walk over folders meets, run once for all four: the scan, the measure, the
// search and the developer-files scan (its project walk and the measure of what it claims). Each
// fixture is a project's node_modules; the scan, the measure and the search start on it and the
// developer-files scan on the project, so all four count the same bytes.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/apps/application_detail.hpp"
#include "core/devjunk/junk_rules.hpp"
#include "core/devjunk/scan_developer_junk.hpp"
#include "core/search/search_files.hpp"
#include "core/storage/measure_path.hpp"
#include "core/storage/scan_directory.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;
using testing::TempTree;

// The bytes one walk counts for the project at `project`: files and links below its
// node_modules, each by its own length. The search counts those whose names hold `names`.
struct Walk {
    const char* name;
    std::function<std::uint64_t(const std::string& project, std::string_view names)> bytes;
};

std::string modules_of(const std::string& project) {
    return project + "/node_modules";
}

const std::vector<Walk>& walks() {
    static const std::vector<Walk> all = {
        {"scan",
         [](const std::string& project, std::string_view) -> std::uint64_t {
             auto r = scan_directory(modules_of(project));
             EXPECT_TRUE(r.has_value());
             return r ? r->tree.size : 0;
         }},
        {"measure", [](const std::string& project,
                       std::string_view) { return measure_path(modules_of(project)).size; }},
        {"search",
         [](const std::string& project, std::string_view names) {
             // The files' own lengths add up to what the others count.
             std::uint64_t sum = 0;
             const SearchLimits no_limits{.matches = SIZE_MAX, .time = std::chrono::hours(1)};
             EXPECT_TRUE(
                 walk_for_matches(modules_of(project), names, no_limits, [&](FolderMatches&& m) {
                     for (const auto& hit : m.hits)
                         if (!hit.is_dir) sum += hit.size;
                 }));
             return sum;
         }},
        {"developer files",
         [](const std::string& project, std::string_view) -> std::uint64_t {
             TempTree home;
             auto r = scan_developer_junk(project, home.root(), linux_junk_rules());
             EXPECT_TRUE(r.has_value());
             return r ? r->total : 0;
         }},
    };
    return all;
}

// A project with a package.json beside its node_modules, so the developer-files scan claims it.
struct Project {
    TempTree t;
    std::string root = t.path("proj");
    Project() { t.file("proj/package.json", 1); }
    std::string at(const std::string& rel) const { return t.path("proj/node_modules/" + rel); }
    void file(const std::string& rel, std::size_t size) const {
        t.file("proj/node_modules/" + rel, size);
    }
};

constexpr std::uint64_t kCanarySize = 5'000'000;

TEST(EveryWalk, NeverFollowsALink) {
    Project p;
    p.file("real.bin", 1000);
    p.t.sized("outside/canary.bin", kCanarySize);
    p.t.file("outside/__pycache__/c.pyc", 10);
    const auto to_folder = p.t.symlink("proj/node_modules/to-outside", p.t.path("outside"));
    const auto to_file = p.t.symlink("proj/node_modules/to-file", p.t.path("outside/canary.bin"));
    const std::uint64_t expected =
        1000 + testing::link_length(to_folder) + testing::link_length(to_file);
    for (const auto& walk : walks()) EXPECT_EQ(walk.bytes(p.root, ""), expected) << walk.name;
}

int exchange(const std::string& a, const std::string& b) {
    return static_cast<int>(
        ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE));
}

// A neighbour keeps swapping a folder of the tree with a link to a folder outside it, as fast as
// it can, while each walk runs again and again: what the link leads to is never counted.
TEST(EveryWalk, NeverFollowsAFolderSwappedForALinkMidWalk) {
    Project p;
    for (int i = 0; i < 20; ++i) p.file("real/f" + std::to_string(i), 10);
    p.file("real/deeper/g", 10);
    p.t.sized("outside/canary.bin", kCanarySize);
    p.t.file("outside/deeper/h", 10);
    p.t.symlink("proj/node_modules/swap", p.t.path("outside"));
    if (exchange(p.at("real"), p.at("swap")) != 0 || exchange(p.at("real"), p.at("swap")) != 0)
        GTEST_SKIP() << "no atomic exchange of names here";

    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::jthread neighbour([&] {
        while (!stop)
            if (exchange(p.at("real"), p.at("swap")) == 0) ++swaps;
    });
    for (const auto& walk : walks())
        for (int run = 0; run < 30; ++run) {
            const auto bytes = walk.bytes(p.root, "");
            EXPECT_LT(bytes, kCanarySize) << walk.name << ", run " << run;
        }
    stop = true;
    neighbour.join();
    EXPECT_GT(swaps.load(), 0);
}

// The developer-files scan measures each folder it claims from the folder it holds open: a project
// swapped for a link to another one between the claim and the measure never has the other's
// bytes counted.
TEST(EveryWalk, TheDeveloperFilesMeasureWhatTheirWalkClaimed) {
    TempTree t;
    TempTree home;
    t.file("root/proj/package.json", 1);
    t.file("root/proj/node_modules/a", 10);
    // Other projects keep the walk busy a while after it claimed the one that is swapped.
    for (int i = 0; i < 200; ++i) t.file("root/z" + std::to_string(i) + "/package.json", 1);
    t.file("other/package.json", 1);
    t.sized("other/node_modules/canary.bin", kCanarySize);
    t.symlink("root/swap", t.path("other"));
    if (exchange(t.path("root/proj"), t.path("root/swap")) != 0 ||
        exchange(t.path("root/proj"), t.path("root/swap")) != 0)
        GTEST_SKIP() << "no atomic exchange of names here";

    std::atomic<bool> stop{false};
    std::jthread neighbour([&] {
        while (!stop) exchange(t.path("root/proj"), t.path("root/swap"));
    });
    for (int run = 0; run < 50; ++run) {
        auto r = scan_developer_junk(t.path("root"), home.root(), linux_junk_rules());
        ASSERT_TRUE(r.has_value());
        EXPECT_LT(r->total, kCanarySize) << "run " << run;
    }
    stop = true;
}

// A hundred thousand nested folders, made and removed by descriptors since no path reaches the
// bottom; in memory, where that is far quicker than on a disk.
class DeepChain {
  public:
    explicit DeepChain(const std::string& top, int depth) : top_(top) {
        int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < depth && fd >= 0; ++i) {
            if (::mkdirat(fd, "d", 0755) != 0) break;
            int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
        }
        int file = ::openat(fd, "bottom.bin", O_CREAT | O_WRONLY, 0644);
        made_ = file >= 0 && ::write(file, "hello", 5) == 5;
        ::close(file);
        ::close(fd);
    }
    ~DeepChain() {
        // Each level's child is lifted up beside the chain's top, and the emptied top removed.
        int root_fd = ::open(top_.c_str(), O_RDONLY | O_DIRECTORY);
        for (;;) {
            int top = ::openat(root_fd, "d", O_RDONLY | O_DIRECTORY);
            if (top < 0) break;
            ::unlinkat(top, "bottom.bin", 0);
            const bool deeper = ::renameat(top, "d", root_fd, "next") == 0;
            ::close(top);
            ::unlinkat(root_fd, "d", AT_REMOVEDIR);
            if (!deeper || ::renameat(root_fd, "next", root_fd, "d") != 0) break;
        }
        ::close(root_fd);
    }
    bool made() const { return made_; }

  private:
    std::string top_;
    bool made_ = false;
};

TEST(EveryWalk, WalksAHundredThousandNestedFolders) {
    std::error_code ec;
    Project p;
    TempTree memory(fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                     : fs::temp_directory_path());
    // The project lives in memory too.
    const std::string project = memory.path("proj");
    memory.file("proj/package.json", 1);
    memory.dir("proj/node_modules");
    DeepChain chain(project + "/node_modules", 100'000);
    ASSERT_TRUE(chain.made());
    // The search looks for the one file: every folder's path is the depth of the tree long.
    for (const auto& walk : walks()) EXPECT_EQ(walk.bytes(project, "bottom"), 5u) << walk.name;
}

TEST(EveryWalk, CountsNamesThatAreNotText) {
    Project p;
    p.file("dir\xFE/bad\xFF.bin", 77);
    p.file("plain.bin", 3);
    for (const auto& walk : walks()) EXPECT_EQ(walk.bytes(p.root, ""), 80u) << walk.name;
    auto r = search_files("bad", modules_of(p.root));
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->hits.size(), 1u);
    EXPECT_EQ(r->hits[0].path, p.at("dir\xEF\xBF\xBD/bad\xEF\xBF\xBD.bin"));
}

// The names Windows skips are ordinary folders here, counted by every walk and in the size of an
// application that holds them.
TEST(EveryWalk, CountsFoldersNamedLikeWindowsProfileLinks) {
    Project p;
    p.file("templates/page.html", 100);
    p.file("cookies/jar.js", 10);
    p.file("Templates/Recent/x", 1);
    for (const auto& walk : walks()) EXPECT_EQ(walk.bytes(p.root, ""), 111u) << walk.name;

    TempTree tree;
    tree.file("opt/Nova/bin/nova", 1000);
    fs::permissions(tree.path("opt/Nova/bin/nova"), fs::perms::owner_exec, fs::perm_options::add);
    tree.file("opt/Nova/Templates/letter.odt", 200);
    platform::AppLocations where;
    where.home = tree.dir("home");
    where.program_root_candidates = {tree.path("opt")};
    where.packages = {tree.path("no-status"), tree.path("no-info"), tree.path("no-apps")};
    auto detail = application_detail(tree.path("opt/Nova"), where);
    ASSERT_TRUE(detail) << detail.error();
    EXPECT_EQ(detail->app.size, 1200u);
}

// Leaves the process `free` descriptors below a small limit while it lives.
class FewDescriptors {
  public:
    explicit FewDescriptors(int free) {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        rlimit small = old_;
        small.rlim_cur = std::min<rlim_t>(old_.rlim_cur, 256);
        ::setrlimit(RLIMIT_NOFILE, &small);
        for (int fd; (fd = ::dup(0)) >= 0;) taken_.push_back(fd);
        for (int i = 0; i < free && !taken_.empty(); ++i) {
            ::close(taken_.back());
            taken_.pop_back();
        }
    }
    ~FewDescriptors() {
        for (int fd : taken_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &old_);
    }

  private:
    rlimit old_{};
    std::vector<int> taken_;
};

// A walk that runs out of descriptors fails with the system's description; it never answers as
// if the folders it could not open were empty.
TEST(EveryWalk, FailsWhenDescriptorsRunOut) {
    Project p;
    // Folders of two folders each, ten deep: a walk holds a folder open until both of its
    // folders are open, so it needs a dozen at once whatever its order.
    std::vector<std::string> level{"wide"};
    for (int depth = 0; depth < 10; ++depth) {
        std::vector<std::string> next;
        for (const auto& folder : level)
            for (const char* half : {"/a", "/b"}) next.push_back(folder + half);
        level = std::move(next);
    }
    for (const auto& folder : level) p.file(folder + "/x", 1);
    const auto all = static_cast<std::uint64_t>(level.size());
    for (const auto& walk : walks()) ASSERT_EQ(walk.bytes(p.root, ""), all) << walk.name;

    for (int free : {0, 1, 2, 4}) {
        for (const auto& walk : walks()) {
            std::optional<std::uint64_t> bytes;
            bool failed = false;
            {
                FewDescriptors few(free);
                try {
                    bytes = walk.bytes(p.root, "");
                } catch (const std::system_error& e) {
                    failed = e.code() == std::errc::too_many_files_open;
                }
            }
            // Some walks need fewer than others; none answers a part of the tree.
            if (bytes) {
                EXPECT_EQ(*bytes, all) << walk.name << " with " << free << " free";
            } else {
                EXPECT_TRUE(failed) << walk.name << " with " << free << " free";
            }
            if (free == 0) {
                EXPECT_TRUE(failed) << walk.name;
            }
        }
    }
}

// Root reads every folder, so the commands run as the program of an unprivileged user then.
TEST(EveryWalk, PassesOverFoldersItCannotRead) {
    Project p;
    p.file("open.bin", 10);
    p.file("locked/hidden.bin", 1000);
    p.file("locked/__pycache__/x.pyc", 100);
    TempTree home;
    for (const auto& e : fs::recursive_directory_iterator(p.t.root()))
        ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
    ::chmod(p.t.root().c_str(), 0755);
    ::chmod(home.root().c_str(), 0755);
    ::chmod(p.at("locked").c_str(), 0);

    const auto run = [&](const std::string& command, const nlohmann::json& args) {
        std::vector<std::string> argv;
        if (::geteuid() == 0)
            argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        argv.insert(argv.end(), {QUILLBAY_BIN, "call", command, args.dump()});
        auto r = testing::run_program(argv, {"HOME=" + home.root()});
        EXPECT_EQ(r.exit_code, 0) << command << ": " << r.err;
        return r.exit_code == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
    };
    const auto scan = run("scan_directory", {{"path", modules_of(p.root)}});
    const auto search = run("search_files", {{"query", ""}, {"scope", modules_of(p.root)}});
    const auto junk = run("scan_developer_junk", {{"root", p.root}});
    ::chmod(p.at("locked").c_str(), 0755);

    EXPECT_EQ(scan["tree"]["size"], 10);
    std::uint64_t found = 0;
    for (const auto& hit : search["hits"])
        if (!hit["is_dir"].get<bool>()) found += hit["size"].get<std::uint64_t>();
    EXPECT_EQ(found, 10u);
    EXPECT_EQ(search["scanned"], 2);  // open.bin and the locked folder itself
    EXPECT_EQ(junk["total"], 10);
}

}  // namespace
}  // namespace quillbay
