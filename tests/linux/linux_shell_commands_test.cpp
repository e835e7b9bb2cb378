// The shell commands on Linux: the home and user folders from the environment and the desktop's
// file, the root volume against statvfs, and showing a file through the session bus or the
// default application for folders.

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"
#include "core/platform/volume.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed afterwards.
class ScratchFolder : public ::testing::Test {
  protected:
    testing::TempTree tree_;
    fs::path root_{tree_.root()};
};

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Runs `quillbay call NAME ARGS` with exactly the environment given, so nothing of the machine
// (the real home, its session bus, a display) leaks in.
testing::ProgramRun run_call(const std::string& name, const nlohmann::json& args,
                             const std::vector<std::string>& environment) {
    std::vector<std::string> env = {"PATH=/usr/bin:/bin"};
    env.insert(env.end(), environment.begin(), environment.end());
    return testing::run_program({QUILLBAY_BIN, "call", name, args.dump()}, env,
                                testing::Env::only_given);
}

// ---- home_dir ---------------------------------------------------------------------------------

// The account's home in the password database, or null for an account without an entry (as a
// container may run under).
nlohmann::json account_home() {
    passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/') return nullptr;
    return entry->pw_dir;
}

using HomeDir = ScratchFolder;

TEST_F(HomeDir, FollowsHomeElseTheAccount) {
    const std::string home = (root_ / "some home").string();
    const nlohmann::json account = account_home();
    struct Case {
        std::optional<std::string> home_variable;
        nlohmann::json expected;
    };
    const Case cases[] = {
        {home, home},
        {"relative/home", account},  // would mean a different folder from every directory
        {"", account},
        {std::nullopt, account},
    };
    for (const auto& c : cases) {
        std::vector<std::string> env;
        if (c.home_variable) env.push_back("HOME=" + *c.home_variable);
        auto done = run_call("home_dir", nlohmann::json::object(), env);
        SCOPED_TRACE("HOME=" + c.home_variable.value_or("(unset)"));
        ASSERT_EQ(done.exit_code, 0) << done.err;
        EXPECT_EQ(nlohmann::json::parse(done.out), c.expected);
    }
}

// ---- user_folders -----------------------------------------------------------------------------

using UserFolders = ScratchFolder;

TEST_F(UserFolders, FollowTheDesktopsFileElseTheEnglishNames) {
    const fs::path home = root_ / "home";
    write_file(home / ".config/user-dirs.dirs",
               "# written by the desktop\n"
               "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
               "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n"
               "XDG_PICTURES_DIR=\"/srv/photos\"\n");
    fs::create_directories(home / "Téléchargements");
    fs::create_directories(home / "Documents");
    write_file(home / "Videos", "a file, not a folder");
    fs::create_directories(home / ".local/share/Trash");
    const auto entry = [](const fs::path& path, bool exists) {
        return nlohmann::json{{"path", path.string()}, {"exists", exists}};
    };

    auto done = run_call("user_folders", nlohmann::json::object(), {"HOME=" + home.string()});
    ASSERT_EQ(done.exit_code, 0) << done.err;
    auto answer = nlohmann::json::parse(done.out);
    EXPECT_EQ(answer["downloads"], entry(home / "Téléchargements", true));
    EXPECT_EQ(answer["desktop"], entry(home / "Bureau", false));
    EXPECT_EQ(answer["documents"], entry(home / "Documents", true));
    EXPECT_EQ(answer["videos"], entry(home / "Videos", false));
    EXPECT_EQ(answer["pictures"], entry("/srv/photos", fs::is_directory("/srv/photos")));
    EXPECT_EQ(answer["trash"], entry(home / ".local/share/Trash", true));
    EXPECT_EQ(answer.size(), 6u);

    // The XDG variables move the file and the trash; relative values are not used.
    const fs::path config = root_ / "config";
    const fs::path data = root_ / "data";
    write_file(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    auto moved = run_call("user_folders", nlohmann::json::object(),
                          {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + config.string(),
                           "XDG_DATA_HOME=" + data.string()});
    ASSERT_EQ(moved.exit_code, 0) << moved.err;
    answer = nlohmann::json::parse(moved.out);
    EXPECT_EQ(answer["documents"], entry(home / "Dokumente", false));
    EXPECT_EQ(answer["desktop"], entry(home / "Desktop", false));
    EXPECT_EQ(answer["trash"], entry(data / "Trash", false));
    auto relative = run_call("user_folders", nlohmann::json::object(),
                             {"HOME=" + home.string(), "XDG_DATA_HOME=data"});
    ASSERT_EQ(relative.exit_code, 0) << relative.err;
    EXPECT_EQ(nlohmann::json::parse(relative.out)["trash"],
              entry(home / ".local/share/Trash", true));
}

// ---- disk_stats -------------------------------------------------------------------------------

bool same_counts(const struct statvfs& a, const struct statvfs& b) {
    return a.f_blocks == b.f_blocks && a.f_bfree == b.f_bfree && a.f_bavail == b.f_bavail;
}

TEST(DiskStats, AgreesWithStatvfsOfRoot) {
    AppState state;
    Dispatcher dispatcher(command_table(state));
    // Other programs write to the disk meanwhile; compare on a call during which the counts held
    // still, else check the answer lies between the readings around it.
    for (int attempt = 0; attempt < 20; ++attempt) {
        struct statvfs before {
        }, after{};
        ASSERT_EQ(statvfs("/", &before), 0);
        auto answer = call_and_wait(dispatcher, "disk_stats", nlohmann::json::object());
        ASSERT_EQ(statvfs("/", &after), 0);
        ASSERT_TRUE(answer.has_value()) << answer.error();
        auto json = nlohmann::json::parse(*answer);
        ASSERT_EQ(json.size(), 4u);
        auto name = json["name"].get<std::string>();
        EXPECT_TRUE(name == "/" || name.ends_with(" (/)")) << name;

        std::uint64_t unit = before.f_frsize != 0 ? before.f_frsize : before.f_bsize;
        auto used_of = [&](const struct statvfs& s) { return (s.f_blocks - s.f_bfree) * unit; };
        EXPECT_EQ(json["total"].get<std::uint64_t>(), before.f_blocks * unit);
        auto used = json["used"].get<std::uint64_t>();
        auto available = json["available"].get<std::uint64_t>();
        if (same_counts(before, after)) {
            EXPECT_EQ(used, used_of(before));
            EXPECT_EQ(available, before.f_bavail * unit);
            return;
        }
        if (attempt == 19) {
            EXPECT_GE(used, std::min(used_of(before), used_of(after)));
            EXPECT_LE(used, std::max(used_of(before), used_of(after)));
        }
    }
}

// ---- reveal_in_finder -------------------------------------------------------------------------

// Waits for something another process does in its own time; false if it never happens.
template <class Done>
bool eventually(Done done) {
    for (int i = 0; i < 600; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// A desktop of the test's own: a session bus that is absent (or private to the test), and a
// "default application for folders" that writes down what it was asked to open.
class RevealInFinder : public ScratchFolder {
  protected:
    std::vector<std::string> environment(std::string bus = {}) const {
        if (bus.empty()) bus = "unix:path=" + (root_ / "no-bus").string();
        return {"HOME=" + (root_ / "home").string(),
                "XDG_DATA_HOME=" + (root_ / "data").string(),
                "XDG_CONFIG_HOME=" + (root_ / "config").string(),
                "XDG_DATA_DIRS=" + (root_ / "none").string(),
                "XDG_CONFIG_DIRS=" + (root_ / "none").string(),
                "DBUS_SESSION_BUS_ADDRESS=" + bus};
    }

    void install_folder_opener() {
        fs::path script = root_ / "opener";
        write_file(script,
                   "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
        fs::permissions(script, fs::perms::owner_all);
        write_file(root_ / "data/applications/quillbay-test-opener.desktop",
                   "[Desktop Entry]\nType=Application\nName=Opener\nExec=" + script.string() +
                       " %f\nMimeType=inode/directory;\n");
        write_file(root_ / "config/mimeapps.list",
                   "[Default Applications]\ninode/directory=quillbay-test-opener.desktop\n");
    }

    // What the opener was given, once it has run (it runs on its own after the call returns).
    std::optional<std::string> opened() const {
        fs::path out = root_ / "opener.out";
        if (!eventually([&] { return fs::exists(out); })) return std::nullopt;
        return testing::slurp(out.string());
    }

    fs::path item_with_spaces() const {
        fs::path folder = root_ / "two words";
        write_file(folder / "it's here.txt", "x");
        return folder / "it's here.txt";
    }
};

TEST_F(RevealInFinder, WithoutASessionBusOpensTheParentFolder) {
    install_folder_opener();
    auto item = item_with_spaces();
    auto done = run_call("reveal_in_finder", {{"path", item.string()}}, environment());
    ASSERT_EQ(done.exit_code, 0) << done.err;
    EXPECT_EQ(done.out, "null\n");
    // One argument, spaces and quote intact: no shell saw the path.
    EXPECT_EQ(opened(), item.parent_path().string() + "\n");
}

// On a bus of the test's own, where no file manager has the name, the item's address must go out
// as a ShowItems call before the folder is opened instead.
TEST_F(RevealInFinder, AsksTheFileManagerOnTheSessionBusFirst) {
    if (access("/usr/bin/dbus-daemon", X_OK) != 0 || access("/usr/bin/dbus-monitor", X_OK) != 0)
        GTEST_SKIP() << "no dbus-daemon here";
    // No service folders: nothing on this machine can be started by the bus.
    write_file(root_ / "bus.conf",
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path=" +
                   (root_ / "bus").string() +
                   "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                   "<allow own=\"*\"/></policy></busconfig>\n");
    testing::StartedProgram bus({"/usr/bin/dbus-daemon",
                                 "--config-file=" + (root_ / "bus.conf").string(), "--nofork",
                                 "--nopidfile", "--print-address=1"});
    ASSERT_TRUE(bus.running());
    ASSERT_TRUE(eventually([&] { return contains(bus.out(), "unix:"); }));
    const std::string address = "unix:path=" + (root_ / "bus").string();
    testing::StartedProgram monitor({"/usr/bin/dbus-monitor", "--address", address,
                                     "interface='org.freedesktop.FileManager1'"});
    // The monitor has taken its place once the bus has taken its name back.
    ASSERT_TRUE(eventually([&] { return contains(monitor.out(), "NameLost"); }));

    install_folder_opener();
    auto item = item_with_spaces();
    auto done = run_call("reveal_in_finder", {{"path", item.string()}}, environment(address));
    ASSERT_EQ(done.exit_code, 0) << done.err;
    EXPECT_EQ(opened(), item.parent_path().string() + "\n");

    std::string uri = "file://" + item.string();
    for (auto at = uri.find(' '); at != std::string::npos; at = uri.find(' ', at))
        uri.replace(at, 1, "%20");
    EXPECT_TRUE(eventually([&] { return contains(monitor.out(), "member=ShowItems"); }));
    EXPECT_TRUE(contains(monitor.out(), "string \"" + uri + "\"")) << monitor.out();
}

// A neighbour puts a file (or a pipe) where the folder the user found was: nothing may hand it to
// an application, whose default handler for that file might run it.
TEST_F(RevealInFinder, AFileInTheFoldersPlaceIsNeverOpened) {
    install_folder_opener();
    const fs::path shared = root_ / "shared";
    write_file(shared / "game.exe/readme.txt", "x");
    fs::create_directories(shared / "pipe");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> replace;
    };
    const Case cases[] = {
        {"a file", [](const fs::path& p) { write_file(p, "MZ not a folder"); }},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = shared / "game.exe";
        fs::remove_all(folder);
        c.replace(folder);
        auto done = run_call("reveal_in_finder", {{"path", (folder / "readme.txt").string()}},
                             environment());
        EXPECT_EQ(done.exit_code, 1);
        EXPECT_EQ(done.out, "");
        EXPECT_TRUE(contains(done.err, folder.string() + " is not a folder")) << done.err;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(fs::exists(root_ / "opener.out"));
    }
    // The same folder, a folder again, opens.
    fs::remove_all(shared / "game.exe");
    write_file(shared / "game.exe/readme.txt", "x");
    auto done = run_call("reveal_in_finder",
                         {{"path", (shared / "game.exe/readme.txt").string()}}, environment());
    ASSERT_EQ(done.exit_code, 0) << done.err;
    EXPECT_EQ(opened(), (shared / "game.exe").string() + "\n");
}

// Quillbay's own menu entry claims folders; with no other application for them, the fallback
// answers an error naming the folder instead of starting a second Quillbay on it.
TEST_F(RevealInFinder, QuillbayIsNeverTheFolderHandler) {
    fs::path fake = root_ / "bin/quillbay";
    write_file(fake, "#!/bin/sh\ntouch \"$0.ran\"\n");
    fs::permissions(fake, fs::perms::owner_all);
    write_file(root_ / "data/applications/io.github.quillbay.Quillbay.desktop",
               "[Desktop Entry]\nType=Application\nName=Quillbay\nExec=" + fake.string() +
                   " %f\nMimeType=inode/directory;\n");
    // A copy under another id is still Quillbay by its program.
    write_file(root_ / "data/applications/copied.desktop",
               "[Desktop Entry]\nType=Application\nName=Quillbay\nExec=" + fake.string() +
                   " %f\nMimeType=inode/directory;\n");
    write_file(root_ / "config/mimeapps.list",
               "[Default Applications]\ninode/directory=io.github.quillbay.Quillbay.desktop\n");
    auto item = item_with_spaces();
    auto done = run_call("reveal_in_finder", {{"path", item.string()}}, environment());
    EXPECT_EQ(done.exit_code, 1);
    EXPECT_EQ(done.err,
              "No file manager is installed to show " + item.parent_path().string() + ".\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(root_ / "bin/quillbay.ran"));

    // Another application for folders, and it is the one started.
    install_folder_opener();
    write_file(root_ / "config/mimeapps.list",
               "[Default Applications]\ninode/directory=io.github.quillbay.Quillbay.desktop;"
               "quillbay-test-opener.desktop\n");
    done = run_call("reveal_in_finder", {{"path", item.string()}}, environment());
    ASSERT_EQ(done.exit_code, 0) << done.err;
    EXPECT_EQ(opened(), item.parent_path().string() + "\n");
    EXPECT_FALSE(fs::exists(root_ / "bin/quillbay.ran"));
}

TEST_F(RevealInFinder, NothingToOpenFoldersAnswersTheSystemsReason) {
    auto done = run_call("reveal_in_finder", {{"path", root_.string()}}, environment());
    EXPECT_EQ(done.exit_code, 1);
    EXPECT_EQ(done.out, "");
    EXPECT_FALSE(done.err.empty());
}

}  // namespace
}  // namespace quillbay
