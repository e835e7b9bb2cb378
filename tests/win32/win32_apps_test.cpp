// The Windows application readers under Wine: the Uninstall keys in their three views, the places
// from the known folders and the environment, final paths through links and junctions, and the
// Windows folder's protection. Registry fixtures live under keys the tests make and delete.

#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/apps/app_places.hpp"
#include "core/apps/application_detail.hpp"
#include "core/apps/catalogue.hpp"
#include "core/apps/list_applications.hpp"
#include "core/apps/program_folder.hpp"
#include "core/apps/removal_rule.hpp"
#include "core/platform/app_locations.hpp"
#include "core/platform/app_sources.hpp"
#include "core/platform/real_path.hpp"
#include "core/platform/resolved_path.hpp"

namespace quillbay {
namespace {

// Runs the readers, the removal rule and path resolution against real registry keys, folders,
// links and environment variables that the tests set up first. Fixture text is UTF-8, as the core
// takes it, and is turned into UTF-16 only where a Windows call needs it. A registry test writes
// values with raw Windows handles, then names the same keys through the platform types and
// compares the entries read back. Destructors delete the keys and folders and restore the
// variables, so the tests lean on scope for their order of cleanup. Where the system lacks long
// final paths, links or junctions, a test skips itself.
std::wstring wide(const std::string& s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
}

// The first conversion call only measures, the second fills a string of exactly that size. The
// length is passed explicitly, so no terminating NUL is counted or added. Empty text returns early
// because the conversion call treats a length of 0 as an error.
std::string narrow(const std::wstring& s) {
    if (s.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

// A key of the test's own below HKLM\SOFTWARE (in both views) and HKCU\SOFTWARE, deleted at the
// end.
class RegistryFixture : public ::testing::Test {
  protected:
    // The process id keeps two runs at the same time out of each other's keys. Tests within one
    // process share the name, so each relies on the destructor having cleared the keys of the one
    // before.
    const std::wstring name_ = L"QuillbayTest-" + std::to_wstring(GetCurrentProcessId());
    // Built from name_, so it must stay declared after it: members are initialised in declaration
    // order. It holds no root, which is passed separately on writing and on reading.
    const std::string uninstall_ = "SOFTWARE\\" + narrow(name_) + "\\Uninstall";

    ~RegistryFixture() override {
        // The machine's SOFTWARE key is stored separately for 64-bit and 32-bit programs, so each
        // view is opened and cleaned by itself. The user's needs only one pass, with no view flag.
        for (auto [root, view] :
             {std::pair{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY},
              std::pair{HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}, std::pair{HKEY_CURRENT_USER, 0}}) {
            HKEY software = nullptr;
            // A root that cannot be opened with these rights is passed over, and the loop still
            // cleans the others.
            if (RegOpenKeyExW(root, L"SOFTWARE", 0, KEY_ALL_ACCESS | view, &software) ==
                ERROR_SUCCESS) {
                // Deletes the test's key with everything below it. The result is not looked at,
                // since a test that wrote only to the user's root has nothing to delete in the
                // machine's.
                RegDeleteTreeW(software, name_.c_str());
                RegCloseKey(software);
            }
        }
    }

    // Writes a value under ...\Uninstall\<subkey> in the given root and view.
    void write(HKEY root, REGSAM view, const std::string& subkey, const wchar_t* value, DWORD type,
               const void* data, DWORD size) {
        std::wstring path = wide(uninstall_ + "\\" + subkey);
        HKEY key = nullptr;
        // Creates the missing keys along the path or opens the existing one, so repeated calls
        // with one subkey gather several values in it. A failed ASSERT leaves only this helper;
        // the calling test runs on with the failure recorded.
        ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, value, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // The size is in bytes and includes the terminating NUL: L"1.0" is 4 characters, so 8 bytes.
    // An empty string still stores its NUL, which makes a value that is present but empty, not a
    // missing one.
    void text(HKEY root, REGSAM view, const std::string& subkey, const wchar_t* value,
              const std::wstring& data, DWORD type = REG_SZ) {
        write(root, view, subkey, value, type, data.c_str(),
              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    }
    // Stores the four bytes as they lie in memory, whatever the type says. For a big-endian type
    // the caller therefore has to pass the number with its bytes already swapped.
    void number(HKEY root, REGSAM view, const std::string& subkey, const wchar_t* value, DWORD data,
                DWORD type = REG_DWORD) {
        write(root, view, subkey, value, type, &data, sizeof data);
    }

    // The reader's description of the key that write() fills. Root and view must match the handle
    // and flag used there: local_machine with wow64_64 finds what was written to
    // HKEY_LOCAL_MACHINE with KEY_WOW64_64KEY.
    platform::UninstallKey key(platform::RegistryRoot root, platform::RegistryView view) const {
        return {root, view, uninstall_};
    }
};

TEST_F(RegistryFixture, ThreeViewsInOrderWithValuesOfEachType) {
    using platform::RegistryRoot;
    using platform::RegistryView;
    constexpr auto kMachine64 = KEY_WOW64_64KEY;
    constexpr auto kMachine32 = KEY_WOW64_32KEY;
    HKEY lm = HKEY_LOCAL_MACHINE;
    HKEY cu = HKEY_CURRENT_USER;

    // The spaces around the name are there to be trimmed: the row expected below holds plain
    // "Editor".
    text(lm, kMachine64, "Editor64", L"DisplayName", L"  Editor  ");
    text(lm, kMachine64, "Editor64", L"DisplayVersion", L"1.0");
    number(lm, kMachine64, "Editor64", L"SystemComponent", 1);
    // Expandable strings are taken as stored.
    text(lm, kMachine64, "Editor64", L"InstallLocation", L"\"%ProgramFiles%\\Editor\"",
         REG_EXPAND_SZ);

    // Same name as the 64-bit entry but for letter case, and the same version, which makes it the
    // repeat that the catalogue check at the end expects to lose.
    text(lm, kMachine32, "Editor32", L"DisplayName", L"EDITOR");
    text(lm, kMachine32, "Editor32", L"DisplayVersion", L"1.0");
    // In little-endian memory this is the bytes 00 00 08 00. Read as big-endian they give
    // 0x00000800, which is the 2048 in the expected row.
    DWORD big_endian_2048 = 0x00080000;
    number(lm, kMachine32, "Editor32", L"EstimatedSize", big_endian_2048, REG_DWORD_BIG_ENDIAN);
    // These bytes would spell "No" with its NUL in UTF-16, but the value is typed as binary. The
    // key has no row below, so a name of that type does not count as one.
    const BYTE bytes[] = {'N', 0, 'o', 0, 0, 0};
    write(lm, kMachine32, "Binary", L"DisplayName", REG_BINARY, bytes, sizeof bytes);

    // The literal adds one more NUL after the written one, and sizeof counts it, so the list ends
    // in the two NULs that REG_MULTI_SZ requires. The reader joins the two strings with a line
    // break.
    const wchar_t multi[] = L"User\0Tool\0";
    write(cu, 0, "User", L"DisplayName", REG_MULTI_SZ, multi, sizeof multi);
    text(cu, 0, "User", L"ParentKeyName", L"");
    text(cu, 0, "User", L"ReleaseType", L"hotfix");
    // A size in a 64-bit value is not taken: the User row expects "-" there, not 4096.
    ULONGLONG qword = 4096;
    write(cu, 0, "User", L"EstimatedSize", REG_QWORD, &qword, sizeof qword);
    // A version without a DisplayName; the key must not show up among the rows.
    text(cu, 0, "Unnamed", L"DisplayVersion", L"3.0");
    text(cu, 0, "Hotfix", L"DisplayName", L"KB1");
    text(cu, 0, "Hotfix", L"ReleaseType", L"Hotfix");

    platform::PackageDatabase db;
    // The last key is never written. It must add nothing and must not stop the reader from giving
    // the entries of the other three.
    db.uninstall_keys = {
        key(RegistryRoot::local_machine, RegistryView::wow64_64),
        key(RegistryRoot::local_machine, RegistryView::wow64_32),
        key(RegistryRoot::current_user, RegistryView::none),
        {RegistryRoot::current_user, RegistryView::none, uninstall_ + "\\Missing"}};
    auto entries = platform::registered_applications(db);

    std::vector<std::string> rows;
    // Folds each entry into one line, so a mismatch prints whole rows. An absent optional shows as
    // "-", which keeps it apart from an empty text such as Hotfix's missing version.
    for (const auto& e : entries)
        rows.push_back(e.key_name + "|" + e.display_name + "|" + e.version + "|" +
                       e.install_location.value_or("-") + "|" +
                       (e.estimated_size_kib ? std::to_string(*e.estimated_size_kib) : "-") + "|" +
                       (e.system ? "system" : "user"));
    // Order counts here: entries follow the order of the given keys. The install location has lost
    // its quotes but keeps %ProgramFiles% unexpanded.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Editor64|Editor|1.0|%ProgramFiles%\\Editor|-|system",
                        "Editor32|EDITOR|1.0|-|2048|user",
                        "Hotfix|KB1||-|-|system",
                        "User|User\nTool||-|-|system",
                    }));

    // Each view sees only its own machine-wide keys.
    db.uninstall_keys = {key(RegistryRoot::local_machine, RegistryView::wow64_32)};
    auto only32 = platform::registered_applications(db);
    ASSERT_EQ(only32.size(), 1u);
    EXPECT_EQ(only32[0].key_name, "Editor32");

    // Through the catalogue: the 32-bit repeat of the 64-bit entry is dropped.
    platform::AppLocations where;
    where.packages.uninstall_keys = {key(RegistryRoot::local_machine, RegistryView::wow64_64),
                                     key(RegistryRoot::local_machine, RegistryView::wow64_32),
                                     key(RegistryRoot::current_user, RegistryView::none)};
    std::vector<std::string> listed;
    for (const auto& app : list_applications(where)) listed.push_back(app.bundle_id);
    EXPECT_EQ(listed, (std::vector<std::string>{"Editor64", "Hotfix", "User"}));
}

// Only what lives in the Windows folder is said to ship with Windows; a hidden entry the user's
// own installer wrote elsewhere is not. A registered program without an install folder keeps
// itself: its detail hands it to Settings' list of installed apps.
TEST_F(RegistryFixture, SystemReasonsAndProgramsWithoutAFolder) {
    using platform::RegistryRoot;
    using platform::RegistryView;
    HKEY cu = HKEY_CURRENT_USER;
    // Taken from the running system, not made up, because the "os" reason depends on where the
    // real Windows folder is.
    const auto windows_folder = platform::protected_system_folders();
    ASSERT_FALSE(windows_folder.empty());
    const std::string user_folder =
        (std::filesystem::temp_directory_path() / ("qb-reasons-" + narrow(name_))).string();
    std::filesystem::create_directories(user_folder);

    text(cu, 0, "InWindows", L"DisplayName", L"Windows Part");
    number(cu, 0, "InWindows", L"SystemComponent", 1);
    // Written in another letter case than the system names its folder.
    std::string upper = windows_folder[0] + "\\SYSTEM32";
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char holding a UTF-8 byte above 127 can have.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text(cu, 0, "InWindows", L"InstallLocation", wide(upper));
    text(cu, 0, "UserHidden", L"DisplayName", L"User Hidden");
    // The same SystemComponent mark as InWindows, with only the folder differing. That alone must
    // change the reason from "os" to "hidden".
    number(cu, 0, "UserHidden", L"SystemComponent", 1);
    text(cu, 0, "UserHidden", L"InstallLocation", wide(user_folder));
    text(cu, 0, "Plugin", L"DisplayName", L"Plugin");
    text(cu, 0, "Plugin", L"ParentKeyName", L"Suite");
    text(cu, 0, "NoFolder", L"DisplayName", L"No Folder");
    number(cu, 0, "NoFolder", L"EstimatedSize", 4096);

    platform::AppLocations where;
    where.packages.uninstall_keys = {key(RegistryRoot::current_user, RegistryView::none)};
    std::vector<std::string> rows;
    for (const auto& app : list_applications(where))
        rows.push_back(app.bundle_id + "|" + std::string(system_reason_text(app.system_reason)));
    // Sorted so that the check covers the reasons only, not the order in which the catalogue lists
    // the programs.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"InWindows|os", "NoFolder|", "Plugin|component",
                                              "UserHidden|hidden"}));

    auto detail = application_detail("NoFolder", where);
    ASSERT_TRUE(detail) << detail.error();
    ASSERT_TRUE(detail->remove_with);
    // No command to run is offered; the address of the Settings page travels in appstream_id
    // instead.
    EXPECT_EQ(detail->remove_with->command, "");
    EXPECT_EQ(detail->remove_with->appstream_id, "ms-settings:appsfeatures");
    std::filesystem::remove_all(user_folder);
}

// Nothing is written in this test, so neither key exists. Absent keys must read as an empty list,
// not as an error.
TEST_F(RegistryFixture, MissingUninstallKeyGivesNothing) {
    platform::PackageDatabase db;
    db.uninstall_keys = {
        key(platform::RegistryRoot::local_machine, platform::RegistryView::wow64_64),
        key(platform::RegistryRoot::current_user, platform::RegistryView::none)};
    EXPECT_TRUE(platform::registered_applications(db).empty());
}

// A folder of the test's own under the temporary folder, removed at the end.
class TempFolder {
  public:
    TempFolder() {
        wchar_t base[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, base);
        // The process id separates parallel runs, and the counter separates folders made within
        // the same clock tick, as GetTickCount64 moves in steps of several milliseconds.
        path_ = std::filesystem::path(base) /
                (L"quillbay-apps-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // Through the verbatim prefix, so trees past MAX_PATH go too.
        remove_tree(L"\\\\?\\" + path_.wstring());
    }
    // Works on a copy, so path_ keeps its form. Slashes in rel come out as backslashes, the form
    // in which the tests expect paths back from the core. Nothing is created or checked, so it
    // also serves for names that must be missing.
    std::string path(const std::string& rel = "") const {
        auto p = rel.empty() ? path_ : path_ / wide(rel);
        return narrow(p.make_preferred().wstring());
    }
    std::string dir(const std::string& rel) const {
        std::filesystem::create_directories(path_ / wide(rel));
        return path(rel);
    }
    std::string file(const std::string& rel) const {
        auto p = path_ / wide(rel);
        std::filesystem::create_directories(p.parent_path());
        // Makes an empty file. The handle shares nothing while open, so it is closed at once to
        // let the code under test open the file.
        HANDLE h = CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << rel;
        CloseHandle(h);
        return path(rel);
    }

  private:
    // Empties a folder depth first, since RemoveDirectoryW takes only empty ones. Under the
    // verbatim prefix Windows does not convert forward slashes, so children are joined with a
    // backslash by hand.
    static void remove_tree(const std::wstring& path) {
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                std::wstring child = path + L"\\" + name;
                // Links and junctions go as themselves, never what they lead to.
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    remove_tree(child);
                else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveDirectoryW(child.c_str());
                else
                    DeleteFileW(child.c_str());
            } while (FindNextFileW(find, &found));
            // Closed before the folder is removed, because an open search keeps a handle on it.
            FindClose(find);
        }
        RemoveDirectoryW(path.c_str());
    }
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
  public:
    // Changes the process's own environment block; the copy behind the C runtime's getenv stays as
    // it was. No value means the variable is removed. The name is kept as a pointer, so it must
    // outlive the object, as the literals used here do.
    ScopedVariable(const wchar_t* name, const std::optional<std::string>& value) : name_(name) {
        wchar_t old[32768];
        DWORD n = GetEnvironmentVariableW(name, old, 32768);
        // On success n leaves out the NUL. An unset variable gives 0, so old_ stays empty and the
        // destructor removes the variable again.
        if (n > 0 && n < 32768) old_ = std::wstring(old, n);
        SetEnvironmentVariableW(name, value ? wide(*value).c_str() : nullptr);
    }
    ~ScopedVariable() { SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }

  private:
    const wchar_t* name_;
    std::optional<std::wstring> old_;
};

TEST(Win32AppPlaces, ProgramFoldersFromTheEnvironmentAndKnownFolders) {
    TempFolder tmp;
    std::string files = tmp.dir("Program Files");
    std::string files86 = tmp.dir("Program Files (x86)");
    // The same folder written another way appears once.
    std::string same = tmp.path() + "/Program Files\\";
    ScopedVariable a(L"ProgramFiles", files);
    ScopedVariable b(L"ProgramFiles(x86)", files86);
    ScopedVariable c(L"ProgramW6432", same);
    // Only named, never created, like the home folder below: the places are expected to be listed
    // whether or not they exist.
    ScopedVariable d(L"ProgramData", tmp.path("ProgramData"));

    auto at = app_locations(tmp.path("home"));
    ASSERT_GE(at.program_root_candidates.size(), 3u);
    EXPECT_EQ(at.program_root_candidates[0], files);
    EXPECT_EQ(at.program_root_candidates[1], files86);
    EXPECT_EQ(at.program_root_candidates[2], same);

    // The local application data folder comes from the known-folder service.
    ASSERT_EQ(at.leftover_places.size(), 7u);
    // The real folder differs from user to user, so it is read from the result and then used to
    // check the other paths derived from it.
    const std::string local = at.leftover_places[1].path;
    EXPECT_EQ(at.leftover_places[1].kind, "Local data");
    EXPECT_NE(local.find(":\\"), std::string::npos) << local;
    EXPECT_EQ(at.packaged.windows_apps, local + "\\Microsoft\\WindowsApps");
    EXPECT_EQ(at.program_root_candidates.back(), local + "\\Programs");
    EXPECT_EQ(at.leftover_places[4].path, tmp.path("ProgramData"));
    EXPECT_EQ(at.leftover_places[5].path, tmp.path("home"));

    auto roots = program_roots(at.program_root_candidates);
    ASSERT_GE(roots.size(), 2u);
    EXPECT_EQ(roots[0], files);
    EXPECT_EQ(roots[1], files86);
    // Allows for no further root or for the user's own Programs folder, but a second spelling of
    // "Program Files" would fail here.
    for (std::size_t i = 2; i < roots.size(); ++i) EXPECT_EQ(roots[i], local + "\\Programs");
}

TEST(Win32ProgramFolders, ExeDirectlyOrOneLevelDownInAnyLetterCase) {
    TempFolder tmp;
    tmp.file("root/direct/Run.exe");
    tmp.file("root/nested/bin/tool.EXE");
    // Two levels down, one more than the search goes, so "deep" must not count as holding a
    // program.
    tmp.file("root/deep/a/b/tool.exe");
    tmp.file("root/data/readme.txt");
    tmp.dir("root/empty");
    tmp.file("root/setup.exe");
    for (auto [folder, holds] : std::vector<std::pair<const char*, bool>>{{"direct", true},
                                                                          {"nested", true},
                                                                          {"deep", false},
                                                                          {"data", false},
                                                                          {"empty", false},
                                                                          {"missing", false}})
        EXPECT_EQ(folder_holds_program(tmp.path("root\\") + folder), holds) << folder;

    auto entries = program_root_items(tmp.path("root"));
    // The five folders and setup.exe: the listing leaves out nothing, not even the folders that
    // hold no program.
    ASSERT_EQ(entries.size(), 6u);
    for (const auto& e : entries) {
        EXPECT_EQ(e.is_folder, e.name != "setup.exe") << e.name;
        EXPECT_FALSE(e.is_app_image) << e.name;
        EXPECT_EQ(e.path, tmp.path("root\\" + e.name));
        EXPECT_TRUE(e.modified.has_value()) << e.name;
    }
}

TEST(Win32PackagedApps, EveryEntryOfTheWindowsAppsFolder) {
    TempFolder tmp;
    tmp.dir("WindowsApps/Vendor.Editor_x1y2z3");
    tmp.file("WindowsApps/editor.exe");
    platform::PackagedAppFolders folders;
    folders.windows_apps = tmp.path("WindowsApps");
    auto entries = platform::packaged_app_entries(folders);
    std::vector<std::string> names;
    for (const auto& e : entries) {
        names.push_back(e.name);
        EXPECT_EQ(e.folder, folders.windows_apps);
        EXPECT_EQ(e.path, folders.windows_apps + "\\" + e.name);
    }
    std::sort(names.begin(), names.end());
    // Both the folder and the plain file count as entries. The sort compares bytes, so the capital
    // V comes before the small e.
    EXPECT_EQ(names, (std::vector<std::string>{"Vendor.Editor_x1y2z3", "editor.exe"}));
    EXPECT_TRUE(platform::packaged_app_entries({}).empty());
}

// A junction (a mount-point reparse point) at `link` to the folder `target`; false when the system
// cannot make one.
bool make_junction(const std::string& link, const std::string& target) {
    if (!CreateDirectoryW(wide(link).c_str(), nullptr)) return false;
    // Backup semantics are what let CreateFileW open a folder at all; the reparse flag makes the
    // handle stand for the folder itself, not for anything it leads to.
    HANDLE h = CreateFileW(wide(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const std::wstring substitute = L"\\??\\" + wide(target);
    const std::wstring print = wide(target);
    // The mount-point layout: tag, lengths, then both names, each followed by a NUL.
    const std::size_t names = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
    // For the target C:\t the names have 8 and 4 characters, so they take (9 + 5) * 2 = 28 bytes
    // and the buffer 44. The vector starts zeroed, which leaves the reserved bytes 6 and 7 at 0.
    std::vector<BYTE> buffer(8 + 8 + names);
    // Writes the low byte first. Only 16 bits are kept, so lengths and offsets must stay below
    // 65536.
    auto put16 = [&](std::size_t at, std::size_t v) {
        buffer[at] = static_cast<BYTE>(v & 0xff);
        buffer[at + 1] = static_cast<BYTE>(v >> 8);
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(buffer.data(), &tag, 4);
    // Counts what follows the first 8 bytes: 36 for C:\t.
    put16(4, 8 + names);                                   // data length
    put16(8, 0);                                           // substitute name offset
    put16(10, substitute.size() * sizeof(wchar_t));        // substitute name length
    // Offsets count bytes from the start of the names at byte 16 and step over the NUL, while the
    // lengths leave it out. For C:\t the substitute name is 16 bytes long and the print name
    // starts at 18.
    put16(12, (substitute.size() + 1) * sizeof(wchar_t));  // print name offset
    put16(14, print.size() * sizeof(wchar_t));             // print name length
    std::memcpy(buffer.data() + 16, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
    std::memcpy(buffer.data() + 16 + (substitute.size() + 1) * sizeof(wchar_t), print.c_str(),
                (print.size() + 1) * sizeof(wchar_t));
    DWORD got = 0;
    BOOL ok = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buffer.data(),
                              static_cast<DWORD>(buffer.size()), nullptr, 0, &got, nullptr);
    CloseHandle(h);
    return ok != 0;
}

TEST(Win32ResolvedPath, PlainFinalPathsOfFoldersFilesAndMixedSeparators) {
    TempFolder tmp;
    const std::string folder = tmp.dir("target");
    const std::string file = tmp.file("target\\notes.txt");
    auto resolved = platform::real_path(folder);
    ASSERT_TRUE(resolved.has_value());
    EXPECT_FALSE(resolved->starts_with("\\\\?\\")) << *resolved;
    EXPECT_EQ(*resolved, folder);
    EXPECT_EQ(platform::real_path(file), file);

    std::string mixed = folder;
    std::replace(mixed.begin(), mixed.end(), '\\', '/');
    // Forward slashes and a "." step must vanish from the answer, which is compared with the plain
    // path of the file.
    EXPECT_EQ(platform::real_path(mixed + "/./notes.txt"), file);
    EXPECT_EQ(platform::real_path(folder + "\\..\\target"), folder);
    EXPECT_EQ(platform::real_path(tmp.path("missing")), std::nullopt);
    EXPECT_EQ(platform::real_path(""), std::nullopt);

    // Past MAX_PATH: made through the verbatim prefix, answered without it.
    std::string deep = folder;
    // Each round adds a backslash and 30 letters, 12 * 31 = 372 characters in all, which passes
    // MAX_PATH (260) whatever the temporary folder is called. Every level is made in turn because
    // CreateDirectoryW makes only the last one.
    for (int i = 0; i < 12; ++i) {
        deep += "\\" + std::string(30, static_cast<char>('a' + i));
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + wide(deep)).c_str(), nullptr))
            << deep << " " << GetLastError();
    }
    ASSERT_GT(deep.size(), static_cast<std::size_t>(MAX_PATH));
    HANDLE h = CreateFileW((L"\\\\?\\" + wide(deep)).c_str(), FILE_READ_ATTRIBUTES, 7, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Asks the system directly first, so that a limit of the system leads to a skip and is not
    // taken for a failure of real_path.
    std::vector<wchar_t> probe(32768);
    DWORD probe_size =
        GetFinalPathNameByHandleW(h, probe.data(), static_cast<DWORD>(probe.size()), 0);
    // Saved before CloseHandle, which could replace the error that the skip message reports.
    DWORD probe_error = GetLastError();
    CloseHandle(h);
    if (probe_size == 0)
        GTEST_SKIP() << "this system names no final path past MAX_PATH: " << probe_error;
    EXPECT_EQ(platform::real_path(deep), deep);
}

TEST(Win32ResolvedPath, SymbolicLinksLeadToTheirTargets) {
    TempFolder tmp;
    const std::string target = tmp.dir("target");
    const std::string link = tmp.path("link");
    if (!CreateSymbolicLinkW(
            wide(link).c_str(), wide(target).c_str(),
            SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "no symbolic link may be made here: " << GetLastError();
    // Wine makes the link but cannot open anything through it.
    HANDLE through = CreateFileW(wide(link).c_str(), FILE_READ_ATTRIBUTES, 7, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (through == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "this system makes symbolic links but opens nothing through them";
    CloseHandle(through);
    EXPECT_EQ(platform::real_path(link), target);
    // A trailing separator must neither stop the link from being followed nor remain in the
    // answer.
    EXPECT_EQ(platform::real_path(link + "\\"), target);
    // The link itself, opened without following, is no way around the rule.
    EXPECT_EQ(platform::real_path(tmp.path("link\\..\\target")), target);
}

TEST(Win32ResolvedPath, JunctionsLeadToTheirTargets) {
    TempFolder tmp;
    const std::string target = tmp.dir("target");
    const std::string junction = tmp.path("junction");
    if (!make_junction(junction, target)) {
        // Only the lack of support skips the test; any other reason for having no junction is a
        // failure.
        if (GetLastError() == ERROR_NOT_SUPPORTED)
            GTEST_SKIP() << "this system cannot make junctions (reparse points not supported)";
        FAIL() << "no junction: " << GetLastError();
    }
    EXPECT_EQ(platform::real_path(junction), target);
    EXPECT_EQ(platform::real_path(junction + "\\"), target);
}

TEST(Win32RemovalRule, NothingBelowTheWindowsFolder) {
    TempFolder tmp;
    const std::string windows = tmp.dir("Windows");
    const std::string inside = tmp.dir("Windows\\System32");
    const std::string beside = tmp.dir("Other");
    {
        // Other letter case and a forward slash, yet the folder must come back spelled as it was
        // created. The inner scopes put SystemRoot back before the next case sets it.
        ScopedVariable root(L"SystemRoot", tmp.path() + "/WINDOWS");
        auto folders = platform::protected_system_folders();
        ASSERT_EQ(folders.size(), 1u);
        EXPECT_EQ(folders[0], windows);

        // The Windows folder lies inside an allowed folder here, and still nothing in it goes.
        RemovalFolders rule;
        rule.protected_folders = folders;
        rule.allowed = {tmp.path()};
        rule.trash = current_trash_guard();
        EXPECT_FALSE(is_removable(inside, rule));
        EXPECT_FALSE(is_removable(windows, rule));
        // A neighbour in the same allowed folder may go, which shows that the two refusals come
        // from the protected folder and not from the allowed list.
        EXPECT_TRUE(is_removable(beside, rule));
    }
    {
        ScopedVariable root(L"SystemRoot", std::nullopt);
        EXPECT_TRUE(platform::protected_system_folders().empty());
    }
    {
        // Set, but to a folder that was never made: it is treated like an unset variable and
        // protects nothing.
        ScopedVariable root(L"SystemRoot", tmp.path("gone"));
        EXPECT_TRUE(platform::protected_system_folders().empty());
    }
}

TEST(Win32PathSeparators, BothSlashes) {
    EXPECT_TRUE(platform::is_path_separator('\\'));
    EXPECT_TRUE(platform::is_path_separator('/'));
    // The colon after a drive letter does not divide a path into parts.
    EXPECT_FALSE(platform::is_path_separator(':'));
}

}  // namespace
}  // namespace quillbay
