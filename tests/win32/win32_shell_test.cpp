// The Windows shell facilities under Wine: the profile as home, the known folders, and the move
// to the Recycle Bin. Under Wine the Recycle Bin is the Linux user's freedesktop trash, in
// $XDG_DATA_HOME/Trash as Wine read it when it started; the moves are tried only when that
// folder lies in a temporary folder, so no test ever files anything in a real trash.

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/file_manager.hpp"
#include "core/platform/home_folder.hpp"
#include "core/platform/trash.hpp"
#include "core/platform/user_folders.hpp"
#include "core/storage/trash_refusal.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;

std::optional<std::wstring> environment(const wchar_t* name) {
    const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring value(n, L'\0');
    const DWORD written = GetEnvironmentVariableW(name, value.data(), n);
    if (written == 0 || written >= n) return std::nullopt;
    value.resize(written);
    return value;
}

bool under_wine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Wine's trash as a Windows path, when it can be shown to be a temporary folder: Wine hands the
// Linux environment to Windows programs, and maps the Linux root to drive Z:.
std::optional<fs::path> temporary_wine_trash() {
    if (!under_wine()) return std::nullopt;
    auto data = environment(L"XDG_DATA_HOME");
    if (!data || !data->starts_with(L"/")) return std::nullopt;
    std::wstring unix_tmp = environment(L"TMPDIR").value_or(L"/tmp");
    while (unix_tmp.size() > 1 && unix_tmp.ends_with(L"/")) unix_tmp.pop_back();
    if (!data->starts_with(unix_tmp + L"/")) return std::nullopt;
    std::wstring windows = L"Z:" + *data;
    for (auto& c : windows)
        if (c == L'/') c = L'\\';
    return fs::path(windows) / L"Trash";
}

std::string utf8(const fs::path& p) {
    auto u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
}

void write_file(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The failure text of a move, empty when it moved.
std::string failure(const std::expected<void, std::string>& moved) {
    return moved ? std::string() : moved.error();
}

// The item at `path`, reached as every command reaches it, moved to the Recycle Bin.
std::expected<void, std::string> trash_path(const std::string& path) {
    auto item = platform::reach_item(path);
    if (!item) return std::unexpected("not reached: " + item.error().text);
    auto moved = platform::move_to_trash(*item);
    if (!moved) return std::unexpected(moved.error());
    return {};
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder of the test's own under the Windows temporary folder, removed afterwards.
class Win32Trash : public ::testing::Test {
  protected:
    void SetUp() override {
        auto trash = temporary_wine_trash();
        if (!trash)
            GTEST_SKIP() << "moves to the Recycle Bin are tried only under Wine with "
                            "XDG_DATA_HOME in a temporary folder, set before Wine started";
        trash_ = *trash;
        root_ = fs::temp_directory_path() /
                (L"quillbay-shell-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }
    fs::path trash_;
    fs::path root_;
    // Names of this run's own, so an earlier run's items in the trash are never taken for them.
    const std::wstring tag_ =
        std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
    const fs::path report_ = L"report one " + tag_ + L".txt";
    const fs::path project_ = L"Project Ωmega " + tag_;
    const fs::path relative_ = L"relative " + tag_ + L".txt";
};

TEST(Win32HomeFolder, IsTheProfileFolder) {
    auto home = platform::home_folder();
    ASSERT_TRUE(home.has_value());
    auto profile = environment(L"USERPROFILE");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(fs::path(*home), fs::path(*profile));
    EXPECT_TRUE(fs::is_directory(fs::path(*home))) << *home;
}

TEST(Win32UserFolders, AreTheKnownFoldersOfTheProfile) {
    const auto profile = fs::path(*platform::home_folder());
    const auto folders = platform::user_folders();
    const struct {
        const std::optional<platform::UserFolder>& folder;
        const wchar_t* name;
    } cases[] = {
        {folders.downloads, L"Downloads"}, {folders.desktop, L"Desktop"},
        {folders.documents, L"Documents"}, {folders.videos, L"Videos"},
        {folders.pictures, L"Pictures"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.folder.has_value()) << utf8(c.name);
        // A profile nobody moved folders out of keeps them under their English names.
        EXPECT_EQ(fs::path(c.folder->path), profile / c.name);
        EXPECT_EQ(c.folder->exists, fs::is_directory(fs::path(c.folder->path))) << c.folder->path;
    }
    ASSERT_TRUE(folders.trash.has_value());
    const std::string bin = utf8(profile.root_name()) + "\\$Recycle.Bin\\S-1-";
    EXPECT_TRUE(folders.trash->path.starts_with(bin)) << folders.trash->path;
    EXPECT_EQ(folders.trash->exists, fs::is_directory(fs::path(folders.trash->path)));
}

TEST(Win32TrashPlaces, RefuseDriveRootsTheRecycleBinAndTheProfile) {
    const auto places = platform::trash_places();
    const auto home = platform::home_folder();
    ASSERT_TRUE(home.has_value());
    const std::string drive = utf8(fs::path(*home).root_name());
    const struct {
        std::string path;
        std::string refusal;
    } cases[] = {
        {drive + "\\",
         "Refusing to move " + drive + "\\ to the Recycle Bin: it is the root of a drive."},
        {"Z:\\", "Refusing to move Z:\\ to the Recycle Bin: it is the root of a drive."},
        {drive + "\\$Recycle.Bin",
         "Refusing to move " + drive +
             "\\$Recycle.Bin to the Recycle Bin: it holds the Recycle Bin."},
        {drive + "\\$Recycle.Bin\\S-1-5-21-0-0-0-1000\\$R1.txt",
         drive + "\\$Recycle.Bin\\S-1-5-21-0-0-0-1000\\$R1.txt is already in the Recycle Bin"},
        {*home, "Refusing to move " + *home + " to the Recycle Bin: it holds your home folder."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trash_refusal(c.path, c.path, home, places), c.refusal) << c.path;
    EXPECT_EQ(trash_refusal(*home + "\\notes.txt", *home + "\\notes.txt", home, places),
              std::nullopt);
}

TEST_F(Win32Trash, MovesWhatTheBinTakesAndNeverDeletesWhatItCannot) {
    write_file(root_ / report_, "first");
    fs::create_directories(root_ / project_ / L"src");
    write_file(root_ / project_ / L"src" / L"main.c", "int main;");
    write_file(root_ / relative_, "third");

    for (const auto& name : {report_, project_, relative_})
        ASSERT_FALSE(fs::exists(trash_ / L"files" / name)) << utf8(name);

    ASSERT_EQ(failure(trash_path(utf8(root_ / report_))), "");
    // Either slash, and a path taken from the working folder.
    std::string folder = utf8(root_ / project_);
    for (auto& c : folder)
        if (c == '\\') c = '/';
    ASSERT_EQ(failure(trash_path(folder)), "");
    const auto before = fs::current_path();
    fs::current_path(root_);
    auto relative = trash_path(utf8(relative_));
    fs::current_path(before);
    ASSERT_EQ(failure(relative), "");

    EXPECT_FALSE(fs::exists(root_ / report_));
    EXPECT_FALSE(fs::exists(root_ / project_));
    EXPECT_FALSE(fs::exists(root_ / relative_));
    EXPECT_EQ(read_file(trash_ / L"files" / report_), "first");
    EXPECT_EQ(read_file(trash_ / L"files" / project_ / L"src" / L"main.c"), "int main;");
    EXPECT_EQ(read_file(trash_ / L"files" / relative_), "third");
    // Restorable: each carries the record of where it came from.
    EXPECT_TRUE(fs::exists(trash_ / L"info" / (report_.wstring() + L".trashinfo")));
    EXPECT_TRUE(fs::exists(trash_ / L"info" / (project_.wstring() + L".trashinfo")));

    // Where the bin cannot take an item, the shell deletes it for good unless told otherwise: with
    // the trash made unusable (a file where its folder should be), the item must stay.
    // In the same test as the moves above, so no other test uses the trash meanwhile.
    write_file(root_ / L"keep.txt", "keep");
    const fs::path aside = trash_.parent_path() / L"Trash.quillbay-aside";
    const bool had_trash = fs::exists(trash_);
    if (had_trash) fs::rename(trash_, aside);
    write_file(trash_, "not a folder");
    auto moved = trash_path(utf8(root_ / L"keep.txt"));
    fs::remove(trash_);
    if (had_trash) fs::rename(aside, trash_);

    ASSERT_FALSE(moved.has_value());
    EXPECT_NE(moved.error().find("left in place"), std::string::npos) << moved.error();
    EXPECT_EQ(read_file(root_ / L"keep.txt"), "keep");
}

TEST_F(Win32Trash, LeavesInPlaceWhatItCannotMove) {
    write_file(root_ / L"a.txt", "a");
    write_file(root_ / L"b.txt", "b");
    const struct {
        std::string path;
    } cases[] = {
        {utf8(root_ / L"missing.txt")},
        // Wildcards would take every item they match.
        {utf8(root_ / L"*")},
        {utf8(root_ / L"?.txt")},
        {""},
        {std::string("a.txt\0b.txt", 11)},
        // Past what the shell's operations read.
        {utf8(root_) + "\\" + std::string(300, 'x')},
    };
    for (const auto& c : cases) {
        auto moved = trash_path(c.path);
        ASSERT_FALSE(moved.has_value()) << c.path;
        EXPECT_FALSE(moved.error().empty()) << c.path;
    }
    EXPECT_EQ(read_file(root_ / L"a.txt"), "a");
    EXPECT_EQ(read_file(root_ / L"b.txt"), "b");
}

// The running processes named explorer.exe, each with its parent's id.
std::vector<std::pair<DWORD, DWORD>> explorers() {
    std::vector<std::pair<DWORD, DWORD>> out;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return out;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, L"explorer.exe") == 0)
            out.emplace_back(entry.th32ProcessID, entry.th32ParentProcessID);
    CloseHandle(snapshot);
    return out;
}

// Revealing starts Explorer and keeps nothing of it: no handle is left open and no Explorer runs
// as the program's own child, however often it is asked.
TEST(Win32Reveal, KeepsNoHandleAndNoProcessOfItsOwn) {
    const fs::path item = fs::temp_directory_path() /
                          (L"quillbay reveal " + std::to_wstring(GetCurrentProcessId()) + L".txt");
    write_file(item, "x");
    const auto running = [] {
        std::set<DWORD> pids;
        for (const auto& [pid, parent] : explorers()) pids.insert(pid);
        return pids;
    };
    const std::set<DWORD> before = running();

    // The first start may load what later ones reuse; under Wine it also starts Wine's desktop,
    // which may not yet be there to be named as Explorer's parent.
    ASSERT_TRUE(platform::show_in_file_manager(utf8(item)));
    const std::set<DWORD> warmed = running();
    DWORD handles_before = 0;
    ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &handles_before));
    for (int i = 0; i < 4; ++i) {
        auto shown = platform::show_in_file_manager(utf8(item));
        ASSERT_TRUE(shown) << shown.error();
    }
    DWORD handles_after = 0;
    ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &handles_after));
    // Each start that kept its two handles would add eight.
    EXPECT_LE(handles_after, handles_before + 2);

    const auto now = explorers();
    for (const auto& [pid, parent] : now) {
        if (warmed.contains(pid)) continue;
        EXPECT_NE(parent, GetCurrentProcessId()) << "explorer " << pid << " runs as our child";
    }

    // Where Explorer stays to show its window (Wine), the copies this test started are closed.
    std::set<DWORD> parents;
    for (const auto& [pid, parent] : now) parents.insert(parent);
    for (const auto& [pid, parent] : now) {
        if (before.contains(pid) || parents.contains(pid)) continue;
        if (HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
            TerminateProcess(h, 0);
            CloseHandle(h);
        }
    }
    std::error_code ignored;
    fs::remove(item, ignored);
}

}  // namespace
}  // namespace quillbay
