// The program's command line: exit codes, and names the system cannot give as text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

using testing::run_program;

// 0 means an answer on standard output, 1 an error from the command itself, and 2 a command line
// that could not be turned into a call.
TEST(CommandLine, ExitCodesTellAnswerErrorAndUsageApart) {
    testing::TempTree t;
    t.file("root/a.txt", 10);
    // Output is matched by its beginning and errors by a part of their text. An empty string
    // matches anything, so it leaves that stream unchecked.
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string out_starts;
        std::string err_contains;
    };
    // A missing or mistyped argument is the command's own error and gives 1. Text that isn't JSON,
    // JSON that isn't an object and an unknown command name are refused earlier and give 2.
    // Numbers such as 1e400 don't fit a double, so they fail in parsing, before the command looks
    // at its arguments.
    const Case cases[] = {
        {{"call", "scan_directory", nlohmann::json{{"path", t.path("root")}}.dump()},
         0,
         "{\"tree\":",
         ""},
        {{"call", "scan_directory", nlohmann::json{{"path", t.path("gone")}}.dump()},
         1,
         "",
         "Path does not exist: " + t.path("gone")},
        {{"call", "scan_directory"}, 1, "", "command scan_directory missing required key path"},
        {{"call", "scan_directory", R"({"path": 7})"},
         1,
         "",
         "invalid args `path` for command `scan_directory`: invalid type: integer `7`, expected a "
         "string"},
        {{"call", "scan_directory", "{not json"}, 2, "", "usage: quillbay call NAME [JSON-ARGS]"},
        {{"call", "scan_directory", "[1]"}, 2, "", "usage"},
        // Numbers past what the reader holds are the reader's refusal, not a crash.
        {{"call", "platform", R"({"x":1e400})"}, 2, "", "number overflow"},
        {{"call", "platform", R"({"x":-1e309})"}, 2, "", "number overflow"},
        {{"call", "platform", "[1e999]"}, 2, "", "number overflow"},
        {{"call", "Scan_Directory", "{}"}, 2, "", "Scan_Directory"},
        {{"call"}, 2, "", "usage"},
        {{"--version"}, 0, "quillbay 0.4.1", ""},
        {{"--help"}, 0, "usage: quillbay", ""},
        {{"--bogus"}, 2, "", "usage"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{QUILLBAY_BIN};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto run = run_program(argv);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args[0] << " " << run.err;
        // rfind() with position 0 tries only the start of the text, so this is a "starts with"
        // check.
        EXPECT_EQ(run.out.rfind(c.out_starts, 0), 0u) << run.out;
        EXPECT_NE(run.err.find(c.err_contains), std::string::npos) << run.err;
    }
}

#ifdef _WIN32
// A name that is not valid UTF-16 (a lone surrogate) is shown with a replacement character.
TEST(CommandLine, NamesThatAreNotUtf16AreShownWithReplacementCharacters) {
    testing::TempTree t;
    t.dir("root");
    // 0xD800 is the first half of a surrogate pair and no second half follows. The escape ends at
    // the 'n', which is no hex digit. The file is made with CreateFileW directly, since such a
    // name has no valid UTF-8 form.
    const std::wstring name = testing::wide(t.path("root")) + L"\\bad\xD800name.bin";
    HANDLE h = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    // Some file systems refuse the name; then there is nothing to check and the test is skipped,
    // not failed.
    if (h == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "the file system takes no lone surrogates (error " << ::GetLastError()
                     << ")";
    // Large enough to be listed as a child of its own; a file of a few bytes may only be counted
    // in its folder's size.
    const std::string data(70'000, 'x');
    DWORD written = 0;
    ::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    ::CloseHandle(h);
    auto run = run_program(
        {QUILLBAY_BIN, "call", "scan_directory", nlohmann::json{{"path", t.path("root")}}.dump()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    auto j = nlohmann::json::parse(run.out);
    // EF BF BD is U+FFFD in UTF-8: one replacement character for the one lone unit, with the rest
    // of the name intact.
    EXPECT_EQ(j["tree"]["children"][0]["name"], "bad\xEF\xBF\xBDname.bin");
    EXPECT_EQ(j["tree"]["size"], 70'000);
}
#endif

#ifdef _WIN32
// The program under Windows answers with the system's own paths (a drive letter, "\\") and its own
// texts, from the real readers.
class WindowsProgram : public ::testing::Test {
  protected:
    // Runs the program and parses its answer. If the exit code isn't 0 it records the failure and
    // gives back a null value without parsing the output. EXPECT is used because ASSERT can't
    // stand in a function that returns a value.
    static nlohmann::json call(const std::string& name, const nlohmann::json& args) {
        auto run = run_program({QUILLBAY_BIN, "call", name, args.dump()});
        EXPECT_EQ(run.exit_code, 0) << name << ": " << run.err;
        return run.exit_code == 0 ? nlohmann::json::parse(run.out) : nlohmann::json();
    }
    // Wants a letter, a colon and a backslash, as in "C:\", and no forward slash anywhere. The
    // cast is needed because isalpha() is undefined for negative char values, which UTF-8 bytes
    // can be.
    static bool is_windows_path(const std::string& p) {
        return p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' &&
               p[2] == '\\' && p.find('/') == std::string::npos;
    }
    // The fixture is built anew for each test, so no test sees another's files.
    testing::TempTree t;
};

TEST_F(WindowsProgram, ScanAndSearchAnswerWithDriveLetterPaths) {
    t.file("root/Music/song.mp3", 80'000);
    t.file("root/notes.txt", 10);
    auto scan = call("scan_directory", {{"path", t.path("root")}});
    EXPECT_EQ(scan["tree"]["path"], t.path("root"));
    // 80,000 + 10 bytes: notes.txt counts in the total although it is too small to be listed,
    // which leaves Music as the one child.
    EXPECT_EQ(scan["tree"]["size"], 80'010);
    ASSERT_EQ(scan["tree"]["children"].size(), 1u) << scan.dump();
    EXPECT_EQ(scan["tree"]["children"][0]["path"], t.path("root/Music"));
    EXPECT_TRUE(is_windows_path(scan["tree"]["children"][0]["path"])) << scan.dump();

    // The query is in capitals and the file name is not, so the search has to ignore letter case.
    auto search = call("search_files", {{"query", "SONG"}, {"scope", t.path("root")}});
    ASSERT_EQ(search["hits"].size(), 1u) << search.dump();
    EXPECT_EQ(search["hits"][0]["name"], "song.mp3");
    EXPECT_EQ(search["hits"][0]["path"], t.path("root/Music/song.mp3"));
    EXPECT_TRUE(is_windows_path(search["hits"][0]["path"])) << search.dump();
    // Forward slashes are taken too: the scope stays as given, what is found below it is joined
    // with "\\".
    std::string forward = t.path("root");
    std::replace(forward.begin(), forward.end(), '\\', '/');
    auto forward_search = call("search_files", {{"query", "SONG"}, {"scope", forward}});
    ASSERT_EQ(forward_search["hits"].size(), 1u) << forward_search.dump();
    // Both kinds of separator are expected in one path: the scope just as it was typed, then the
    // part found below it.
    EXPECT_EQ(forward_search["hits"][0]["path"], forward + "\\Music\\song.mp3");

    // Run directly, because call() would record the expected exit code 1 as a failure.
    auto gone = run_program(
        {QUILLBAY_BIN, "call", "scan_directory", nlohmann::json{{"path", t.path("gone")}}.dump()});
    EXPECT_EQ(gone.exit_code, 1);
    EXPECT_EQ(gone.err, "Path does not exist: " + t.path("gone") + "\n");
}

// An application registered under the user's Uninstall key, with its folder in the test's tree.
TEST_F(WindowsProgram, ApplicationsComeFromTheUninstallKeys) {
    t.file("Nova Editor/nova.exe", 5000);
    // The key's name ends in what follows the last '-' of the tree's root, so it changes with the
    // tree and doesn't clash with an installed program.
    const std::wstring key =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
        testing::wide("QuillbayTest-" + t.root().substr(t.root().rfind('-') + 1));
    HKEY h = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &h, nullptr),
              ERROR_SUCCESS);
    // The size is given in bytes and includes the NUL: "2.5" is 3 units, so (3 + 1) * 2 = 8 bytes
    // are stored.
    auto set = [&](const wchar_t* name, const std::string& value) {
        const std::wstring w = testing::wide(value);
        ::RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                         static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)));
    };
    set(L"DisplayName", "Nova Editor (Quillbay test)");
    set(L"DisplayVersion", "2.5");
    set(L"InstallLocation", t.path("Nova Editor"));
    ::RegCloseKey(h);
    // The key has to exist while the program runs. It is deleted straight after, ahead of the
    // assertions, so that a failing one can't leave it in the user's registry.
    auto apps = call("list_applications", nlohmann::json::object());
    ::RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());

    nlohmann::json found;
    // The list also holds what is really installed on the machine, so the entry is picked by its
    // display name. If it isn't there, found stays null.
    for (const auto& a : apps)
        if (a["name"] == "Nova Editor (Quillbay test)") found = a;
    ASSERT_FALSE(found.is_null()) << apps.dump();
    EXPECT_EQ(found["path"], t.path("Nova Editor"));
    EXPECT_EQ(found["version"], "2.5");
    // No size was registered, so the 5000 bytes have to come from nova.exe in the install folder.
    EXPECT_EQ(found["size"], 5000);
    // The real entries are checked too: a path may be empty, start with a drive letter or be a
    // network path with two leading backslashes.
    for (const auto& a : apps) {
        const std::string path = a["path"];
        if (!path.empty()) {
            EXPECT_TRUE(is_windows_path(path) || path.starts_with("\\\\")) << path;
        }
    }
}

TEST_F(WindowsProgram, SystemStatsNameWindowsAndItsMachine) {
    // The answer is a bare JSON string, not an object.
    EXPECT_EQ(call("platform", nlohmann::json::object()), "windows");
    auto stats = call("system_stats", nlohmann::json::object());
    EXPECT_NE(stats["host"]["os"].get<std::string>().find("Windows"), std::string::npos)
        << stats["host"].dump();
    // Digits only, so a dotted version such as "10.0" would not pass.
    const std::string kernel = stats["host"]["kernel"];
    EXPECT_TRUE(!kernel.empty() && kernel.find_first_not_of("0123456789") == std::string::npos)
        << "the build number: " << kernel;
    EXPECT_FALSE(stats["host"]["name"].get<std::string>().empty());
    EXPECT_GT(stats["cpu"]["core_count"], 0);
    // One entry for each core counted, whatever the machine has.
    EXPECT_EQ(stats["cpu"]["per_core"].size(), stats["cpu"]["core_count"].get<std::size_t>());
    EXPECT_GT(stats["memory"]["total"], 0);
    // Among the processes, this test's own (its executable's file name).
    bool self = false;
    // This process is waiting for the program while the list is made, so its pid must be among the
    // processes.
    for (const auto& p : stats["processes"]) self = self || p["pid"] == ::GetCurrentProcessId();
    EXPECT_TRUE(self) << "pid " << ::GetCurrentProcessId();
}
#endif

}  // namespace
}  // namespace quillbay
