// The desktop's choice of an application by type, read by the program's own reader: the
// freedesktop.org order of the lists, and pipes put where the desktop's files go. In this process,
// with HOME and the XDG folders in the test's temporary folder; the applications the fixtures
// name are small scripts of the test's own that write down what they were given.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"
#include "core/platform/linux/desktop_files.hpp"
#include "core/platform/linux/texts/mime_apps.hpp"
#include "tests/linux/fifo_fixture.hpp"
#include "tests/linux/linux_app_fixtures.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::write_text_file;

// The two parsers are checked on plain strings, with no files involved. parse_mime_apps sorts the
// ids given for one type into defaults, added and removed, by the group each line stands in, and
// keeps their order.
TEST(MimeAppsText, ListsAndCacheByType) {
    // The added line holds the edge cases: the type matches whatever its case, spaces around the
    // key and the ids are dropped, and a name with a slash, a leading dot or no .desktop ending is
    // left out. Of its five names only added.desktop remains. The line under [Other Group] must
    // add nothing.
    const std::string list =
        "[Default Applications]\n"
        "inode/directory=files.desktop;other.desktop;\n"
        "text/plain=editor.desktop\n"
        "[Added Associations]\n"
        "Inode/Directory = added.desktop ; ../evil.desktop;.hidden.desktop;sub/x.desktop;noext;\n"
        "[Removed Associations]\n"
        "inode/directory=gone.desktop;\n"
        "[Other Group]\n"
        "inode/directory=ignored.desktop\n";
    auto choice = platform::parse_mime_apps(list, "inode/directory");
    EXPECT_EQ(choice.defaults, (std::vector<std::string>{"files.desktop", "other.desktop"}));
    EXPECT_EQ(choice.added, std::vector<std::string>{"added.desktop"});
    EXPECT_EQ(choice.removed, std::vector<std::string>{"gone.desktop"});
    // A type has to match whole: "inode/dir" is a prefix of the listed type and finds nothing.
    EXPECT_TRUE(platform::parse_mime_apps(list, "inode/dir").defaults.empty());
    // The length is given because the text starts with a zero byte; without it the string would
    // end there and the parser would see empty input.
    EXPECT_TRUE(platform::parse_mime_apps(std::string("\0\xff[", 3), "inode/directory")
                    .defaults.empty());

    const std::string cache =
        "[MIME Cache]\ninode/directory=a.desktop;b.desktop;\nimage/png=c.desktop;\n";
    EXPECT_EQ(platform::parse_mime_cache(cache, "inode/directory"),
              (std::vector<std::string>{"a.desktop", "b.desktop"}));
    // The same type stands in this text, but under other groups, so nothing counts without [MIME
    // Cache].
    EXPECT_TRUE(platform::parse_mime_cache(list, "inode/directory").empty());
}

// A desktop of the test's own: its config and data folders, and scripts standing in for
// applications.
class DesktopChoices : public ::testing::Test {
  protected:
    std::string config(const std::string& rel) const { return tree_.path("config/" + rel); }
    std::string data(const std::string& rel) const { return tree_.path("data/" + rel); }
    std::string system(const std::string& rel) const { return tree_.path("sys/" + rel); }

    // A menu entry that opens `types`, whose program writes its arguments to "<name>.out".
    std::string entry(const std::string& file, const std::string& types,
                      const std::string& extra = "") const {
        // The stem names everything: "applications/store.desktop" gives the script bin/store and
        // the output store.out. Two entries with the same stem would share both, even in different
        // folders.
        const std::string name = fs::path(file).stem().string();
        const std::string script = tree_.path("bin/" + name);
        // The script writes to a .part file and renames it, so started(), which waits for the .out
        // file to exist, cannot read half of the output.
        write_text_file(script,
                        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + tree_.path(name) +
                            ".part\" && mv \"" + tree_.path(name) + ".part\" \"" +
                            tree_.path(name) + ".out\"\n",
                        0755);
        // With empty `types` the entry claims nothing by itself and can be chosen only through a
        // list. `extra` lands after MimeType, inside the same group, so it has to be whole lines.
        write_text_file(file, "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" +
                                  script + " %u\nMimeType=" + types + "\n" + extra);
        return file;
    }

    // What the stand-in application `name` was started with, once it has run.
    std::optional<std::string> started(const std::string& name) const {
        const std::string out = tree_.path(name + ".out");
        // The application runs on its own after the command has answered, so this polls: 200 tries
        // of 25 ms, about five seconds. An application that never ran gives nullopt, which fails
        // the comparison instead of hanging the test.
        for (int i = 0; i < 200 && !fs::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (!fs::exists(out)) return std::nullopt;
        return testing::slurp(out);
    }

    std::optional<std::string> chosen(std::string_view type) const {
        // The filter says which candidates are acceptable; refusing one id here is what the last
        // case of the order test relies on.
        auto app = platform::application_for_type(type, [](const platform::ChosenApplication& a) {
            return a.id != "io.github.quillbay.Quillbay.desktop";
        });
        if (!app) return std::nullopt;
        return app->id;
    }

    // Must stay the first member: the ones below create their folders in it while being
    // constructed, and are destroyed before it.
    testing::TempTree tree_;
    ScopedEnv home_{"HOME", tree_.dir("home")};
    ScopedEnv config_home_{"XDG_CONFIG_HOME", tree_.dir("config")};
    ScopedEnv config_dirs_{"XDG_CONFIG_DIRS", tree_.dir("etc")};
    ScopedEnv data_home_{"XDG_DATA_HOME", tree_.dir("data")};
    ScopedEnv data_dirs_{"XDG_DATA_DIRS", tree_.dir("sys")};
    // Two desktop names in order of preference, so test-mimeapps.list is consulted before
    // gnome-mimeapps.list.
    ScopedEnv desktop_{"XDG_CURRENT_DESKTOP", "Test:GNOME"};
    // Nothing creates this socket, so the tests do not reach the session bus of whoever runs them.
    ScopedEnv bus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + tree_.path("no-bus")};
};

// Each case builds on the one before: what a later, stronger choice overrides.
TEST_F(DesktopChoices, FollowTheListsInTheirOrder) {
    const std::string type = "inode/directory";
    struct Case {
        const char* what;
        std::function<void()> change;
        std::optional<std::string> expected;
    };
    // The changes run in this order on one tree and are not undone, so moving or removing a case
    // alters what the later ones find.
    const Case cases[] = {
        {"nothing claims folders", [] {}, std::nullopt},
        {"a system folder's entry declares it (no cache there)",
         [&] { entry(system("applications/sysfiles.desktop"), "inode/directory;"); },
         "sysfiles.desktop"},
        {"a cache there lists another one instead",
         [&] {
             // cached.desktop declares only image/png, yet wins through the cache, while
             // sysfiles.desktop, which does declare folders, is no longer found: a cache stands in
             // for reading the folder's entries.
             entry(system("applications/cached.desktop"), "image/png;");
             write_text_file(system("applications/mimeinfo.cache"),
                             "[MIME Cache]\ninode/directory=cached.desktop;\n");
         },
         "cached.desktop"},
        {"the user's added association comes before the caches",
         [&] {
             entry(data("applications/mine.desktop"), "");
             write_text_file(config("mimeapps.list"),
                             "[Added Associations]\ninode/directory=mine.desktop;\n");
         },
         "mine.desktop"},
        {"a removed association hides the cache's entry too",
         [&] {
             // This replaces the whole list, so the added association for mine.desktop goes as
             // well and no candidate is left.
             write_text_file(config("mimeapps.list"),
                             "[Removed Associations]\ninode/directory=cached.desktop;\n");
         },
         std::nullopt},
        {"a system default that is not installed is passed over for the next",
         [&] {
             write_text_file(tree_.path("etc/mimeapps.list"),
                             "[Default Applications]\ninode/directory=missing.desktop;"
                             "sysfiles.desktop;\n");
         },
         "sysfiles.desktop"},
        {"the user's default beats the system's",
         [&] {
             write_text_file(config("mimeapps.list"),
                             "[Default Applications]\ninode/directory=mine.desktop\n");
         },
         "mine.desktop"},
        {"the desktop's own list beats the common one",
         [&] {
             entry(data("applications/gnomish.desktop"), "");
             write_text_file(config("gnome-mimeapps.list"),
                             "[Default Applications]\ninode/directory=gnomish.desktop\n");
         },
         "gnomish.desktop"},
        {"an entry in a subfolder answers to its dashed id",
         [&] {
             // The id is the path below "applications" with slashes turned to dashes:
             // kde/files.desktop becomes kde-files.desktop.
             entry(data("applications/kde/files.desktop"), "");
             write_text_file(config("test-mimeapps.list"),
                             "[Default Applications]\ninode/directory=kde-files.desktop\n");
         },
         "kde-files.desktop"},
        {"a hidden entry of the user's masks the system's of the same id",
         [&] {
             // The user's three lists are emptied so the choice falls back to the system default,
             // sysfiles.desktop, which the hidden entry then masks.
             write_text_file(config("test-mimeapps.list"), "");
             write_text_file(config("gnome-mimeapps.list"), "");
             write_text_file(config("mimeapps.list"), "");
             write_text_file(data("applications/sysfiles.desktop"),
                             "[Desktop Entry]\nType=Application\nName=x\nExec=x\nHidden=true\n");
             // Left in place, the cache would still offer cached.desktop and the case would not
             // end in nullopt.
             fs::remove(system("applications/mimeinfo.cache"));
         },
         std::nullopt},
        {"Quillbay's own entry is never the choice",
         [&] {
             // By now this is the only usable entry claiming folders, both as default and by its
             // own types, so only the filter can turn it down.
             entry(data("applications/io.github.quillbay.Quillbay.desktop"), "inode/directory;");
             write_text_file(config("mimeapps.list"),
                             "[Default Applications]\ninode/directory="
                             "io.github.quillbay.Quillbay.desktop\n");
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(chosen(type), c.expected);
    }
}

// A pipe where a menu entry, the user's list or a folder's cache would be: every command that
// reads them answers, while the pipes are there and after they are gone, and each still starts
// the application it chose.
TEST_F(DesktopChoices, PipesAmongTheDesktopFilesHoldNothingUp) {
    entry(system("applications/store.desktop"), "x-scheme-handler/appstream;");
    entry(system("applications/files.desktop"), "inode/directory;");
    // Opening a pipe for reading normally blocks until a writer comes, and none does here. The
    // pipes cover an entry, the user's list and both caches; with the system cache unusable, the
    // two applications must be found from their own entries.
    const std::vector<std::string> fifos = {
        testing::make_fifo(data("applications/x.desktop")),
        testing::make_fifo(config("mimeapps.list")),
        testing::make_fifo(data("applications/mimeinfo.cache")),
        testing::make_fifo(system("applications/mimeinfo.cache")),
    };
    tree_.file("shown/item.txt", 1);

    AppState state;
    Dispatcher dispatcher(command_table(state));
    auto round = [&](const char* when) {
        SCOPED_TRACE(when);
        // Output left from the first round would satisfy started() at once and hide a second
        // launch that failed.
        for (const char* app : {"store", "files"})
            fs::remove(tree_.path(std::string(app) + ".out"));
        CommandOutcome manager, opened, revealed;
        EXPECT_TRUE(testing::ends_without_waiting(fifos, [&] {
            manager = call_and_wait(dispatcher, "software_manager", nlohmann::json::object());
            opened =
                call_and_wait(dispatcher, "open_software_manager", {{"id", "org.example.App"}});
            revealed = call_and_wait(dispatcher, "reveal_in_finder",
                                     {{"path", tree_.path("shown/item.txt")}});
        }));
        // A failed ASSERT leaves only this lambda, so the second round still runs.
        ASSERT_TRUE(manager.has_value()) << manager.error();
        EXPECT_EQ(nlohmann::json::parse(*manager),
                  (nlohmann::json{{"id", "store.desktop"}, {"name", "store"}}));
        ASSERT_TRUE(opened.has_value()) << opened.error();
        // The id arrives as an appstream: address in place of %u; the newline comes from the
        // script's printf.
        EXPECT_EQ(started("store"), "appstream:org.example.App\n");
        ASSERT_TRUE(revealed.has_value()) << revealed.error();
        // The application is given the folder holding the item, not the item itself.
        EXPECT_EQ(started("files"), tree_.path("shown") + "\n");
    };
    round("with the pipes there");
    for (const auto& fifo : fifos) fs::remove(fifo);
    round("after they are gone");
}

}  // namespace
}  // namespace quillbay
