// The Windows program without arguments: the page in an app-mode browser window, served for as
// long as that browser runs. A stand-in browser, registered as Edge in the user's App Paths,
// takes Edge's part and records how it was started.

// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/loopback_client.hpp"
#include "tests/support/run_program.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kEdgeAppPath =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits for a file to exist, at most a minute (only a guard against a hung program).
bool wait_for(const fs::path& path) {
    for (int i = 0; i < 1200; ++i) {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

fs::path local_app_data() {
    PWSTR path = nullptr;
    fs::path out;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path) == S_OK) out = path;
    CoTaskMemFree(path);
    return out;
}

// The user's App Paths entry for msedge.exe, made by the test and removed when it ends.
class EdgeAppPath {
  public:
    explicit EdgeAppPath(const fs::path& program) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kEdgeAppPath, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            RegCloseKey(key);
            return;  // someone else's: left alone, and the test does not run
        }
        const std::wstring value = program.wstring();
        made_ = RegSetKeyValueW(HKEY_CURRENT_USER, kEdgeAppPath, nullptr, REG_SZ, value.c_str(),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
                ERROR_SUCCESS;
    }
    ~EdgeAppPath() {
        if (made_) RegDeleteKeyW(HKEY_CURRENT_USER, kEdgeAppPath);
    }
    EdgeAppPath(const EdgeAppPath&) = delete;
    EdgeAppPath& operator=(const EdgeAppPath&) = delete;
    bool made() const { return made_; }

  private:
    bool made_ = false;
};

TEST(Win32AppWindow, ServesThePageToAnAppWindowAndEndsWithIt) {
    testing::TempTree tree;
    const fs::path browser = testing::fs_path(tree.dir("Edge")) / "msedge.exe";
    fs::copy_file(QUILLBAY_FAKE_BROWSER, browser);
    const fs::path log = testing::fs_path(tree.path("browser.log"));
    EdgeAppPath app_path(browser);
    if (!app_path.made()) GTEST_SKIP() << "this user already has an App Paths entry for Edge";
    // The window's user data folder is Quillbay's own, in the user's local application data
    // (under Wine, the test prefix's); whatever of it this test made goes again.
    const fs::path own = local_app_data() / "Quillbay";
    const bool had_own = fs::exists(own);

    testing::StartedProgram program({QUILLBAY_BIN},
                                    {"QUILLBAY_FAKE_BROWSER_LOG=" + testing::utf8_path(log)});
    const std::string line = program.first_line();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        line, m,
        std::regex(
            R"(^Quillbay is serving on (http://127\.0\.0\.1:(\d+)/#token=[0-9a-f]{64})\n$)")))
        << line << program.err();
    const std::string url = m[1];
    const int port = std::stoi(m[2]);

    ASSERT_TRUE(wait_for(log)) << program.err();
    std::vector<std::string> args;
    std::istringstream lines(read_file(log));
    for (std::string arg; std::getline(lines, arg);) args.push_back(arg);
    const fs::path profile = own / "Browser window";
    const std::vector<std::string> expected = {testing::utf8_path(browser),
                                               "--app=" + url,
                                               "--user-data-dir=" + testing::utf8_path(profile),
                                               "--window-size=1280,820",
                                               "--no-first-run",
                                               "--no-default-browser-check"};
    EXPECT_EQ(args, expected);
    EXPECT_TRUE(fs::is_directory(profile));

    // Served while the window is open.
    testing::Request get;
    get.method = "GET";
    get.path = "/";
    get.headers = {{"Host", "127.0.0.1:" + std::to_string(port)}};
    auto page = testing::exchange(port, get);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_TRUE(program.running());

    // Closing the window ends the program.
    std::ofstream(testing::fs_path(tree.path("browser.log.close"))) << "";
    EXPECT_EQ(program.wait_for(std::chrono::minutes(1)), 0) << program.err();

    std::error_code ec;
    fs::remove_all(had_own ? profile : own, ec);
}

}  // namespace
}  // namespace quillbay
