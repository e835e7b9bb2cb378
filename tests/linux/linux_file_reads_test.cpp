// Files the program reads for itself, with something else put in their place: a FIFO (which would
// hold a plain open for ever), a device, a folder, a link, a file far too large. Every read answers
// at once, with the file's bytes or with nothing; every reader carries on with what it has.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/apps/application_icons.hpp"
#include "core/platform/app_sources.hpp"
#include "core/platform/linux/read_file.hpp"
#include "core/platform/managed_apps.hpp"
#include "core/platform/power_supplies.hpp"
#include "core/platform/user_folders.hpp"
#include "tests/linux/fifo_fixture.hpp"
#include "tests/support/png_fixture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

using platform::ReadRule;
using testing::ends_without_waiting;
using testing::make_fifo;

std::string write_text(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(LinuxFileReads, OnlyRegularFilesOfTheirSizeAreRead) {
    testing::TempTree t;
    const std::string text = write_text(t.path("text"), "0123456789");
    std::filesystem::create_symlink(text, t.path("link"));
    const std::string fifo = make_fifo(t.path("fifo"));
    std::filesystem::create_symlink(fifo, t.path("link-to-fifo"));
    // A socket's name in the file system.
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string socket_path = t.path("socket");
    ASSERT_LT(socket_path.size(), sizeof addr.sun_path);
    socket_path.copy(addr.sun_path, socket_path.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        std::string path;
        ReadRule rule;
        std::optional<std::string> bytes;
    };
    const ReadRule plain{.max_bytes = 64};
    const ReadRule follow{.max_bytes = 64, .follow_link = true};
    const Case cases[] = {
        {text, plain, "0123456789"},
        {text, ReadRule{.max_bytes = 10}, "0123456789"},
        {text, ReadRule{.max_bytes = 9}, std::nullopt},                 // too large
        {text, ReadRule{.max_bytes = 4, .cut = true}, "0123"},          // or its start
        {t.path("link"), plain, std::nullopt},                          // a link not expected
        {t.path("link"), follow, "0123456789"},                         // one expected
        {fifo, plain, std::nullopt},                                    // would wait for a writer
        {t.path("link-to-fifo"), follow, std::nullopt},                 // behind a link too
        {socket_path, follow, std::nullopt},                            // a socket
        {t.root(), follow, std::nullopt},                               // a folder
        {"/dev/null", follow, std::nullopt},                            // a device
        {t.path("missing"), follow, std::nullopt},                      // nothing at all
        {"", follow, std::nullopt},                                     // no name
        {std::string("/proc/self/stat\0x", 17), follow, std::nullopt},  // a NUL inside
    };
    for (const auto& c : cases) {
        std::optional<std::string> got;
        ASSERT_TRUE(ends_without_waiting({fifo}, [&] { got = read_regular_file(c.path, c.rule); }))
            << c.path << " held the reader";
        EXPECT_EQ(got, c.bytes) << c.path;
    }
    ::close(sock);

    // Kernel texts say they hold nothing (or a page) and are longer: read to their end, within
    // the limit.
    auto stat = read_regular_file("/proc/self/stat", platform::kKernelText);
    ASSERT_TRUE(stat);
    EXPECT_TRUE(stat->starts_with(std::to_string(::getpid()) + " (")) << *stat;
    EXPECT_EQ(read_regular_file("/proc/self/stat", ReadRule{.max_bytes = 8}), std::nullopt);
    EXPECT_EQ(read_regular_file("/proc/self/stat", ReadRule{.max_bytes = 3, .cut = true}),
              std::to_string(::getpid()).substr(0, 3));
}

// One place where the program reads a file, a FIFO put there, and what the reader answers.
struct FifoPlace {
    const char* where;
    // Makes the fixture below the folder given, with the FIFO; answers the FIFO's path.
    std::function<std::string(const testing::TempTree&)> make;
    // Reads through the program's own reader and checks what it made of the rest.
    std::function<void(const testing::TempTree&)> read;
};

platform::PackageDatabase fixture_database(const testing::TempTree& t) {
    return {t.path("dpkg/status"), t.path("dpkg/info"), t.path("applications")};
}

// Two packages with a visible menu entry each: "editor" and "viewer".
void write_two_packages(const testing::TempTree& t) {
    auto db = fixture_database(t);
    for (const char* name : {"editor", "viewer"}) {
        const std::string entry = db.applications_dir + "/" + name + ".desktop";
        write_text(db.info_dir + "/" + name + ".list", "/usr\n" + entry + "\n");
        write_text(entry, std::string("[Desktop Entry]\nType=Application\nName=") + name + "\n");
    }
    write_text(db.status_file,
               "Package: editor\nStatus: install ok installed\nVersion: 1\n\n"
               "Package: viewer\nStatus: install ok installed\nVersion: 2\n\n");
}

// The packages listed as applications, read the way the Apps list reads them.
std::vector<std::string> listed_packages(const testing::TempTree& t) {
    std::vector<std::string> out;
    for (const auto& app : platform::package_apps(fixture_database(t)))
        out.push_back(app.owner.name);
    return out;
}

// Icon folders with two hand-installed programs whose menu entries name their icons.
platform::AppLocations icon_places(const testing::TempTree& t) {
    platform::AppLocations where;
    where.icons = {{t.path("icons")}, {t.path("pixmaps")}, {t.path("menu")}};
    return where;
}

void write_icon_places(const testing::TempTree& t) {
    for (const char* name : {"alpha", "beta"}) {
        write_text(t.path(std::string("menu/") + name + ".desktop"),
                   std::string("[Desktop Entry]\nType=Application\nName=") + name + "\nIcon=" +
                       name + "\nExec=" + t.path(std::string("opt/") + name + "/run") + "\n");
        write_text(t.path(std::string("icons/hicolor/48x48/apps/") + name + ".png"),
                   testing::png(48, 48));
    }
}

std::vector<std::string> keys_with_icons(const testing::TempTree& t) {
    std::vector<std::string> out;
    for (const auto& [key, url] :
         application_icons({t.path("opt/alpha"), t.path("opt/beta")}, icon_places(t)))
        out.push_back(key);
    return out;
}

TEST(LinuxFileReads, NoReaderWaitsOnAFifoInAFilesPlace) {
    const FifoPlace places[] = {
        {"the user folders file",
         [](const testing::TempTree& t) { return make_fifo(t.path("config/user-dirs.dirs")); },
         [](const testing::TempTree& t) {
             testing::ScopedEnv home("HOME", t.path("home"));
             testing::ScopedEnv config("XDG_CONFIG_HOME", t.path("config"));
             auto folders = platform::user_folders();
             ASSERT_TRUE(folders.desktop);
             EXPECT_EQ(folders.desktop->path, t.path("home/Desktop"));
         }},
        {"the package status file",
         [](const testing::TempTree& t) {
             write_two_packages(t);
             std::filesystem::remove(t.path("dpkg/status"));
             return make_fifo(t.path("dpkg/status"));
         },
         [](const testing::TempTree& t) { EXPECT_TRUE(listed_packages(t).empty()); }},
        {"a package's file list",
         [](const testing::TempTree& t) {
             write_two_packages(t);
             std::filesystem::remove(t.path("dpkg/info/editor.list"));
             return make_fifo(t.path("dpkg/info/editor.list"));
         },
         [](const testing::TempTree& t) {
             EXPECT_EQ(listed_packages(t), std::vector<std::string>{"viewer"});
         }},
        {"a package's menu entry",
         [](const testing::TempTree& t) {
             write_two_packages(t);
             std::filesystem::remove(t.path("applications/viewer.desktop"));
             return make_fifo(t.path("applications/viewer.desktop"));
         },
         [](const testing::TempTree& t) {
             EXPECT_EQ(listed_packages(t), std::vector<std::string>{"editor"});
         }},
        {"a menu entry the icons are looked up in",
         [](const testing::TempTree& t) {
             write_icon_places(t);
             return make_fifo(t.path("menu/t.desktop"));
         },
         [](const testing::TempTree& t) {
             EXPECT_EQ(keys_with_icons(t),
                       (std::vector<std::string>{t.path("opt/alpha"), t.path("opt/beta")}));
         }},
        {"an icon file",
         [](const testing::TempTree& t) {
             write_icon_places(t);
             std::filesystem::remove(t.path("icons/hicolor/48x48/apps/alpha.png"));
             return make_fifo(t.path("icons/hicolor/48x48/apps/alpha.png"));
         },
         [](const testing::TempTree& t) {
             EXPECT_EQ(keys_with_icons(t), std::vector<std::string>{t.path("opt/beta")});
         }},
        {"a power supply's event file",
         [](const testing::TempTree& t) {
             write_text(t.path("power/AC/type"), "Mains\n");
             return make_fifo(t.path("power/BAT0/uevent"));
         },
         [](const testing::TempTree& t) {
             auto supplies = platform::read_power_supplies(t.path("power"));
             ASSERT_EQ(supplies.size(), 1u);
             EXPECT_EQ(supplies[0].name, "AC");
         }},
        {"a power supply's attribute file",
         [](const testing::TempTree& t) {
             write_text(t.path("power/BAT0/capacity"), "50\n");
             return make_fifo(t.path("power/BAT0/type"));
         },
         [](const testing::TempTree& t) {
             auto supplies = platform::read_power_supplies(t.path("power"));
             ASSERT_EQ(supplies.size(), 1u);
             EXPECT_EQ(supplies[0].attributes,
                       (std::map<std::string, std::string>{{"capacity", "50"}}));
         }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        testing::TempTree t;
        const std::string fifo = place.make(t);
        EXPECT_TRUE(ends_without_waiting({fifo}, [&] { place.read(t); }))
            << "the reader waited on the FIFO";
    }
}

// The commands that read such files, end to end: the page sends both on its first visits, and
// a wait in either held up every later call.
TEST(LinuxFileReads, CommandsAnswerWithFifosInTheHome) {
    testing::TempTree t;
    const std::string home = t.dir("home");
    make_fifo(home + "/.config/user-dirs.dirs");
    make_fifo(home + "/.local/share/applications/t.desktop");
    const std::vector<std::string> env = {"HOME=" + home, "PATH=/usr/bin:/bin"};
    for (const auto& [name, args] : std::vector<std::pair<std::string, nlohmann::json>>{
             {"user_folders", nlohmann::json::object()},
             {"application_icons", {{"paths", {home + "/Applications/tool", "tool"}}}},
         }) {
        auto run = testing::run_program({QUILLBAY_BIN, "call", name, args.dump()}, env,
                                        testing::Env::only_given, std::chrono::seconds(20));
        EXPECT_EQ(run.exit_code, 0) << name << " did not answer: " << run.err;
    }
}

}  // namespace
}  // namespace quillbay
