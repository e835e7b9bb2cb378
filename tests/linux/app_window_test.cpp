// The real main window under a virtual X server: the program is started by `xvfb-run` with
// QUILLBAY_SELFTEST=1, which makes the window, once its page has loaded from the built-in files,
// send one command that resolves and one that rejects through the `quillbay` message handler from
// inside the page, open a message box and a folder picker whose buttons it presses (the picker
// showing QUILLBAY_SELFTEST_FOLDER), print what the page's own bridge received, and exit.
//
// WebKitGTK here (4.1 API, 2.50) runs as root in a container without any extra switch: the 4.1
// API leaves its bubblewrap sandbox off unless the program turns it on, so neither
// WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS nor --no-sandbox style flags are needed, and software
// rendering under Xvfb works without WEBKIT_DISABLE_COMPOSITING_MODE. The one thing that matters is
// waiting for the document's own load event: the view can report its load finished while the
// page's module script has not run yet, which the self test allows for.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/run_program.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;

class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef QUILLBAY_XVFB_RUN
        GTEST_SKIP() << "xvfb-run is not installed";
#endif
        std::string pattern = (fs::temp_directory_path() / "quillbay-window-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }

    // WebKit keeps caches and data under the XDG folders; all of them point into the test's own.
    std::vector<std::string> environment() const {
        return {"PATH=/usr/bin:/bin",
                "HOME=" + (root_ / "home").string(),
                "XDG_CACHE_HOME=" + (root_ / "cache").string(),
                "XDG_CONFIG_HOME=" + (root_ / "config").string(),
                "XDG_DATA_HOME=" + (root_ / "data").string(),
                "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
                "NO_AT_BRIDGE=1",
                "QUILLBAY_SELFTEST=1",
                "QUILLBAY_SELFTEST_FOLDER=" + (root_ / "chosen folder").string()};
    }

    fs::path root_;
};

TEST_F(MainWindow, PageLoadsAndCommandsAndDialogsRoundTripThroughTheMessageHandler) {
#ifdef QUILLBAY_XVFB_RUN
    fs::create_directories(root_ / "runtime");
    fs::create_directories(root_ / "chosen folder");
    fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    auto result =
        testing::run_program({QUILLBAY_XVFB_RUN, "-a", "-s", "-screen 0 1400x900x24", QUILLBAY_BIN},
                             environment(), testing::Env::only_given);

    auto at = result.out.find("selftest: ");
    ASSERT_NE(at, std::string::npos) << "no self-test report; output:\n"
                                     << result.out << result.err;
    auto line = result.out.substr(at + 10, result.out.find('\n', at) - at - 10);
    auto report = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(report.is_object()) << line;

    // The page came from our scheme with its script (which defines the bridge) and stylesheet,
    // and drew something.
    EXPECT_EQ(report["href"], "quillbay://app/");
    EXPECT_EQ(report["title"], "Quillbay");
    EXPECT_EQ(report["bridge"], true);
    EXPECT_EQ(report["styled"], true);
    EXPECT_GT(report.value("drawn", 0), 0);
    // One call resolved with the command's answer, one rejected with the bridge's text.
    EXPECT_EQ(report["platform"], nlohmann::json({{"resolved", "linux"}}));
    EXPECT_EQ(report["unknown"],
              nlohmann::json({{"rejected", "Unknown command: no_such_command"}}));
    // The one window, as configured (no window manager under Xvfb resizes it).
    EXPECT_EQ(report["window"], nlohmann::json({{"name", "main"},
                                                {"title", "Quillbay"},
                                                {"width", 1280},
                                                {"height", 820},
                                                {"resizable", true}}));
    // The native dialogs answered the labels and path of what was pressed: the message box's
    // second button, and Select in the picker showing the test's folder.
    EXPECT_EQ(report["message"], nlohmann::json({{"resolved", "Keep"}}));
    EXPECT_EQ(report["folder"], nlohmann::json({{"resolved", (root_ / "chosen folder").string()}}));
    // Asking the window to follow the pointer settles at once, whether or not a drag follows.
    EXPECT_EQ(report["drag"], nlohmann::json({{"resolved", nullptr}}));
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
#endif
}

// The page's own web process: the page is told it cannot stop it, and when it ends anyway (here
// the self test ends it from outside, as any program on the machine could) the window says so and
// loads the page again, which then works as before.
TEST_F(MainWindow, TheWebProcessIsProtectedAndThePageComesBackWhenItEnds) {
#ifdef QUILLBAY_XVFB_RUN
    fs::create_directories(root_ / "runtime");
    fs::create_directories(root_ / "chosen folder");
    fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    auto env = environment();
    env.push_back("QUILLBAY_SELFTEST_RENDERER=1");
    auto result =
        testing::run_program({QUILLBAY_XVFB_RUN, "-a", "-s", "-screen 0 1400x900x24", QUILLBAY_BIN},
                             env, testing::Env::only_given);

    auto at = result.out.find("selftest: ");
    ASSERT_NE(at, std::string::npos) << "no self-test report; output:\n"
                                     << result.out << result.err;
    auto line = result.out.substr(at + 10, result.out.find('\n', at) - at - 10);
    auto report = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(report.is_object()) << line;
    const auto& renderer = report["renderer"];
    const auto& seen = renderer["seen"];
    bool web_process_listed = false;
    for (const auto& h : seen["helpers"]) {
        EXPECT_EQ(h["helper"], true) << h.dump();
        EXPECT_EQ(h["killable"], false) << h.dump();
        web_process_listed = web_process_listed || h["name"] == "WebKitWebProcess";
    }
    EXPECT_TRUE(web_process_listed) << seen.dump();
    ASSERT_EQ(seen["refusals"].size(), seen["helpers"].size());
    for (std::size_t i = 0; i < seen["refusals"].size(); ++i)
        EXPECT_EQ(seen["refusals"][i],
                  nlohmann::json({{"rejected", seen["helpers"][i]["name"].get<std::string>() +
                                                   " is part of Quillbay: it draws the window "
                                                   "you are using, so it is not stopped."}}));
    EXPECT_EQ(renderer["ended"], true);
    EXPECT_EQ(renderer["notice"],
              "The page stopped (its process ended) and was loaded again. Anything shown before, "
              "such as a scan, is gone; nothing on disk changed.");
    // The page loaded again answers as the first one did.
    EXPECT_EQ(report["platform"], nlohmann::json({{"resolved", "linux"}}));
    EXPECT_EQ(report["message"], nlohmann::json({{"resolved", "Keep"}}));
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
#endif
}

}  // namespace
}  // namespace quillbay
