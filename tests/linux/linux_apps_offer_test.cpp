// What the Apps view offers on a Linux home laid out as the program lays it out: the user's own
// work at the top of the home folder is never offered, an app that stays keeps its data unticked,
// another user's entries never show, and an entry a running process holds is shown as in use and
// refused by the uninstall. The home, its temporary folder and the processes are the test's own.

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/apps/application_detail.hpp"
#include "core/apps/left_behind.hpp"
#include "core/apps/linux_places.hpp"
#include "core/apps/uninstall_application.hpp"
#include "core/platform/linux/texts/holding_texts.hpp"
#include "tests/linux/linux_app_fixtures.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_tree.hpp"

extern char** environ;

namespace quillbay {
namespace {

using testing::write_text_file;
namespace fs = std::filesystem;

// A process of the test's own that holds `file` open until it is stopped.
class Holder {
  public:
    explicit Holder(const std::string& file) {
        const std::string script = "exec sleep 60 3<\"$0\"";
        const char* argv[] = {"/bin/sh", "-c", script.c_str(), file.c_str(), nullptr};
        if (::posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0)
            pid_ = -1;
        // Held once the program it became has the descriptor.
        const std::string fd = "/proc/" + std::to_string(pid_) + "/fd/3";
        for (int i = 0; i < 200 && pid_ > 0; ++i) {
            std::error_code ec;
            auto target = fs::read_symlink(fd, ec);
            auto exe = fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", ec);
            if (!target.empty() && exe.filename() == "sleep") break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~Holder() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
};

// The program's own Linux layout for a home of the test's own; its temporary folder stands in
// for /tmp, and nothing of the machine's own system folders is read.
class OfferHome : public ::testing::Test {
  protected:
    OfferHome() {
        where_ = linux_app_locations({home_, {home("/Documents"), home("/Pictures")}, false});
        const std::string tmp = tree_.dir("tmp");
        ::chmod(tmp.c_str(), 01777);
        auto is_system = [](const std::string& p) { return p == "/tmp" || p == "/var/lib"; };
        std::erase_if(where_.leftover_places,
                      [&](const platform::LeftoverPlace& p) { return p.path == "/var/lib"; });
        for (auto& place : where_.leftover_places)
            if (place.path == "/tmp") place.path = tmp;
        for (auto& folder : where_.removal_folders)
            if (is_system(folder)) folder = tmp;
        where_.packages = {tree_.path("dpkg/status"), tree_.path("dpkg/info"),
                           tree_.dir("usr/share/applications")};
        where_.packages.program_dirs = {tree_.dir("usr/bin")};
        where_.packaged.flatpak = {home("/.local/share/flatpak/app")};
        where_.packaged.snap = tree_.path("snap");
        where_.program_root_candidates = {tree_.dir("opt"), home("/.local/opt"),
                                          home("/Applications")};
        where_.menu_entry_dirs = {home("/.local/share/applications"),
                                  where_.packages.applications_dir};
        where_.managed_folders = {home("/.local/share/flatpak")};
        where_.flatpak_installations_config = tree_.path("etc/flatpak/installations.d");
    }

    std::string home(const std::string& rel) const { return home_ + rel; }

    // A package app as dpkg installs it: its program, its menu entry and the package's file list.
    void install_package(const std::string& package, const std::string& name) {
        const std::string apps = where_.packages.applications_dir;
        const std::string bin = where_.packages.program_dirs[0];
        write_text_file(bin + "/" + package, "x", 0755);
        write_text_file(where_.packages.info_dir + "/" + package + ".list",
                        bin + "/" + package + "\n" + apps + "/" + package + ".desktop\n");
        write_text_file(apps + "/" + package + ".desktop",
                        "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + bin + "/" +
                            package + " %U\n");
        status_ += "Package: " + package +
                   "\nStatus: install ok installed\nPriority: optional\nVersion: 1\n\n";
        write_text_file(where_.packages.status_file, status_);
    }

    // "kind|path below the root|removable|ticked|note" of the detail's rows, sorted.
    std::vector<std::string> rows(const AppDetail& detail) const {
        std::vector<std::string> out;
        for (const auto& r : detail.related)
            out.push_back(r.kind + "|" + relative(r.path) + "|" + (r.removable ? "yes" : "no") +
                          "|" + (r.ticked ? "ticked" : "-") + "|" + r.note);
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string relative(const std::string& path) const {
        if (path.starts_with(home_)) return "~" + path.substr(home_.size());
        return path.starts_with(tree_.root()) ? path.substr(tree_.root().size()) : path;
    }

    testing::TempTree tree_;
    std::string home_ = tree_.dir("home");
    testing::ScopedEnv home_env_{"HOME", home_};
    testing::ScopedEnv data_env_{"XDG_DATA_HOME", home("/.local/share")};
    platform::AppLocations where_;
    std::string status_;
};

// The user's artwork at the top of the home folder holds an app's name; the app's own hidden
// folder there is its leftover.
TEST_F(OfferHome, TheUsersOwnFoldersAtTheTopOfTheHomeAreNeverOffered) {
    const std::string gimp = testing::make_flatpak(tree_, "home/.local/share/flatpak/app",
                                                   "org.gimp.GIMP", "GIMP", "gimp", 4000);
    tree_.file("home/gimp-artwork/poster.xcf", 9000);
    tree_.file("home/.gimp-2.8/gimprc", 30);
    tree_.file("home/.config/GIMP/2.10/sessionrc", 20);
    const std::string krita = write_text_file(home("/Applications/Krita-5.2.2-x86_64.AppImage"),
                                              std::string(3000, 'x'), 0755);
    tree_.file("home/Krita Projects/cat.kra", 8000);
    tree_.file("home/.local/share/krita/brushes", 40);

    auto gimp_detail = application_detail(gimp, where_);
    ASSERT_TRUE(gimp_detail) << gimp_detail.error();
    // GIMP stays installed when its leftovers go: nothing starts ticked.
    EXPECT_EQ(rows(*gimp_detail),
              (std::vector<std::string>{
                  "Profile folder|~/.gimp-2.8|yes|-|The app still uses this",
                  "Settings|~/.config/GIMP|yes|-|The app still uses this",
              }));
    auto krita_detail = application_detail(krita, where_);
    ASSERT_TRUE(krita_detail) << krita_detail.error();
    // Uninstalling Krita takes what it left, ticked.
    EXPECT_EQ(rows(*krita_detail),
              (std::vector<std::string>{"Local data|~/.local/share/krita|yes|ticked|"}));
    EXPECT_EQ(krita_detail->uninstall_block, std::nullopt);
}

// Vim goes by names shorter than any search term; its hidden entries are still found.
TEST_F(OfferHome, ShortNamesFindExactlyNamedHiddenEntries) {
    install_package("vim", "Vim");
    tree_.file("home/.vim/pack/x", 10);
    tree_.file("home/.viminfo", 5);
    tree_.file("home/.vimrc", 3);
    tree_.file("home/vim-notes.txt", 3);
    tree_.file("home/.vimeo-cache", 3);
    auto detail = application_detail("vim", where_);
    ASSERT_TRUE(detail) << detail.error();
    EXPECT_EQ(rows(*detail), (std::vector<std::string>{
                                 "Profile folder|~/.viminfo|yes|-|The app still uses this",
                                 "Profile folder|~/.vimrc|yes|-|The app still uses this",
                                 "Profile folder|~/.vim|yes|-|The app still uses this",
                             }));
}

// A running browser's temporary folder: shown as in use, never ticked, and refused by an uninstall
// that reaches it before anything moves. The browser's settings are unticked, as it stays.
TEST_F(OfferHome, AnEntryARunningProcessHoldsIsShownInUseAndRefused) {
    install_package("chromium", "Chromium");
    tree_.file("home/.config/chromium/Default/Preferences", 684);
    tree_.file("tmp/org.chromium.Chromium.XWj2gF/SingletonCookie", 10);
    tree_.file("tmp/chromium-crash-dump/dump", 5);
    Holder holder(tree_.path("tmp/org.chromium.Chromium.XWj2gF/SingletonCookie"));
    ASSERT_GT(holder.pid(), 0);
    const std::string in_use = "In use by sleep (" + std::to_string(holder.pid()) + ")";

    auto detail = application_detail("chromium", where_);
    ASSERT_TRUE(detail) << detail.error();
    EXPECT_EQ(rows(*detail),
              (std::vector<std::string>{
                  "Settings|~/.config/chromium|yes|-|The app still uses this",
                  "Temporary files|/tmp/chromium-crash-dump|yes|-|The app still uses this",
                  "Temporary files|/tmp/org.chromium.Chromium.XWj2gF|no|-|" + in_use,
              }));

    const std::string held = tree_.path("tmp/org.chromium.Chromium.XWj2gF");
    auto refused = uninstall_application(
        "", {home("/.config/chromium"), held, tree_.path("tmp/chromium-crash-dump")}, where_);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Refusing to remove " + held + ": it is in use by sleep (" +
                                   std::to_string(holder.pid()) + "). Close that program first.");
    EXPECT_TRUE(fs::exists(home("/.config/chromium/Default/Preferences")));
    EXPECT_TRUE(fs::exists(tree_.path("tmp/chromium-crash-dump/dump")));
}

// Another user's entries are never offered, and an application the user cannot move waits for an
// administrator. Needs the right to give a file away.
TEST_F(OfferHome, AnotherUsersEntriesAndAFolderAppTheUserCannotMove) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    write_text_file(tree_.path("opt/Telegram/Telegram"), "x", 0755);
    tree_.file("tmp/telegram-shared/blob", 20);
    tree_.file("tmp/telegram-mine/blob", 10);
    tree_.file("home/.local/share/TelegramDesktop/tdata", 30);
    ASSERT_EQ(::chown(tree_.path("tmp/telegram-shared").c_str(), 65534, 65534), 0);

    const std::string app = tree_.path("opt/Telegram");
    auto detail = application_detail(app, where_);
    ASSERT_TRUE(detail) << detail.error();
    EXPECT_EQ(rows(*detail), (std::vector<std::string>{
                                 "Local data|~/.local/share/TelegramDesktop|yes|ticked|",
                                 "Temporary files|/tmp/telegram-mine|yes|ticked|",
                             }));
    EXPECT_EQ(detail->uninstall_block, std::nullopt);
    // The uninstall decides again: a target given away since it was offered stays.
    ASSERT_EQ(::chown(tree_.path("tmp/telegram-mine").c_str(), 65534, 65534), 0);
    auto refused = uninstall_application("", {tree_.path("tmp/telegram-mine")}, where_);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Refusing to remove " + tree_.path("tmp/telegram-mine") +
                                   ": it belongs to another user.");

    // Installed by someone else (the administrator, for all users).
    ASSERT_EQ(::chown(app.c_str(), 65534, 65534), 0);
    detail = application_detail(app, where_);
    ASSERT_TRUE(detail) << detail.error();
    EXPECT_EQ(detail->uninstall_block, kNeedsAdministrator);
    EXPECT_TRUE(uninstall_application(app, {}, where_).error().starts_with(
        "Refusing to remove " + app + ": it belongs to another user."));
    EXPECT_TRUE(fs::exists(app + "/Telegram"));
}

TEST(HoldingTexts, MapsSocketsAndPlaces) {
    const std::string maps =
        "55d0c000-55d0d000 r--p 00000000 08:01 131 /usr/bin/sleep\n"
        "55d0d000-55d0e000 r-xp 00001000 08:01 131 /usr/bin/sleep\n"
        "7f00-7f01 rw-p 00000000 00:00 0 \n"
        "7f01-7f02 r--s 00000000 08:01 77 /tmp/a dir/with blanks.bin (deleted)\n"
        "7ffd-7ffe rw-p 00000000 00:00 0                          [stack]\n";
    EXPECT_EQ(platform::texts::mapped_files(maps),
              (std::vector<std::string>{"/usr/bin/sleep", "/tmp/a dir/with blanks.bin (deleted)"}));
    const std::string unix_text =
        "Num       RefCount Protocol Flags    Type St Inode Path\n"
        "0000000000000000: 00000002 00000000 00010000 0001 01 3131 /tmp/org.chromium.x/Sock\n"
        "0000000000000000: 00000002 00000000 00010000 0001 01 3132 @/tmp/.X11-unix/X0\n"
        "0000000000000000: 00000003 00000000 00000000 0001 03 3133\n";
    EXPECT_EQ(platform::texts::unix_socket_paths(unix_text),
              (std::vector<std::pair<std::uint64_t, std::string>>{
                  {3131, "/tmp/org.chromium.x/Sock"}}));
    EXPECT_EQ(platform::texts::socket_inode("socket:[3131]"), 3131u);
    EXPECT_EQ(platform::texts::socket_inode("pipe:[3131]"), 0u);
    EXPECT_EQ(platform::texts::socket_inode("socket:[x]"), 0u);
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    const Case cases[] = {
        {"/tmp/a", "/tmp/a", true},           {"/tmp/a/b", "/tmp/a", true},
        {"/tmp/ab", "/tmp/a", false},         {"/tmp/a (deleted)", "/tmp/a", true},
        {"/tmp/a/b", "/tmp/a/", true},        {"/tmp", "/tmp/a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::texts::path_at_or_inside(c.path, c.folder), c.inside) << c.path;
}

}  // namespace
}  // namespace quillbay
