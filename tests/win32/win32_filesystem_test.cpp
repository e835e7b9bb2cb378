// The Win32 file-system readers on a tree each test builds under the temporary folder: listing,
// metadata, links never entered, on-disk sizes, long paths, the path forms users type, the
// volume readers and real paths.

#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/filesystem.hpp"
#include "core/platform/path_reach.hpp"
#include "core/platform/real_path.hpp"
#include "core/platform/search_scope.hpp"
#include "core/platform/volume.hpp"
#include "core/platform/win32/wide_text.hpp"
#include "core/search/search_files.hpp"
#include "core/storage/measure_path.hpp"
#include "core/storage/scan_directory.hpp"
#include "core/storage/trash_refusal.hpp"

namespace quillbay {
namespace {

using platform::EntryKind;
using platform::Folder;
using platform::ListedType;
using platform::win32::to_utf8;
using platform::win32::to_wide;

// Checks listing, metadata, measuring, scanning, searching and path resolving against real files
// and folders made with direct Win32 calls. The fixture creates a fresh folder in SetUp, its
// helpers fill it through the long path form, the tests then mainly query it through the plain
// UTF-8 form, and TearDown deletes it. The volume and whole-computer tests read the machine's own
// drives instead, and two of them change the process's SystemDrive variable and put it back. Where
// the system lacks a feature, such as folder links, a test skips instead of failing.
constexpr std::uint64_t mib = 1024 * 1024;

// Deletes depth first, because RemoveDirectoryW takes only empty folders. The search handle is
// closed before the folder itself is removed, since an open one can keep it from going away.
void remove_tree(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE h = ::FindFirstFileW((path + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Without this skip the recursion would enter the folder itself again through "." and
            // climb to its parent through "..".
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            // A link to a folder carries both the directory and the reparse attribute. It is
            // removed with RemoveDirectoryW, which takes away the link and leaves its target's
            // contents alone; recursing would delete files behind the link.
            const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !link)
                remove_tree(child);
            else if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                ::RemoveDirectoryW(child.c_str());
            else
                ::DeleteFileW(child.c_str());
        } while (::FindNextFileW(h, &found));
        ::FindClose(h);
    }
    ::RemoveDirectoryW(path.c_str());
}

// A folder of the test's own under the temporary folder, in the long form so that trees past
// MAX_PATH can be built in it; `text` is its plain path as UTF-8.
class Win32Tree : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
        ASSERT_GT(n, 0u);
        // On success n is the length without the terminator. The path comes back with a trailing
        // backslash, dropped below so that the name appended next does not follow a doubled
        // separator.
        std::wstring base(temp, n);
        if (base.back() == L'\\') base.pop_back();
        // Process id and tick count keep parallel and repeated runs apart. If the name were taken
        // all the same, CreateDirectoryW would fail and the assertion would stop the test instead
        // of sharing a folder.
        base += L"\\qb-fs-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(::GetTickCount64());
        ASSERT_TRUE(::CreateDirectoryW(base.c_str(), nullptr));
        plain = base;
        text = to_utf8(base);
        // The "\\?\" prefix lifts the MAX_PATH limit but also switches off path clean-up, so
        // relative names given to at, folder and file need backslashes and must not contain "." or
        // ".." components.
        long_form = L"\\\\?\\" + base;
    }
    void TearDown() override { remove_tree(long_form); }

    std::wstring at(const std::wstring& relative) const { return long_form + L"\\" + relative; }
    std::string text_at(std::string_view relative) const {
        return text + "\\" + std::string(relative);
    }
    // Makes one level only, so parents have to be created first. The ASSERT macros need a void
    // function, and a failure returns from this helper, not from the test that called it.
    void folder(const std::wstring& relative) const {
        ASSERT_TRUE(::CreateDirectoryW(at(relative).c_str(), nullptr)) << to_utf8(relative);
    }
    // Sets the length by moving the file pointer and ending the file there, so nothing is written
    // and a file of hundreds of MiB is made quickly. With sparse set, the file is marked before it
    // is extended, so that the range need not be allocated on a volume that supports this.
    void file(const std::wstring& relative, std::uint64_t length, bool sparse = false) const {
        HANDLE h = ::CreateFileW(at(relative).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << to_utf8(relative);
        DWORD got = 0;
        if (sparse) ::DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &got, nullptr);
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(length);
        ::SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
        ::SetEndOfFile(h);
        ::CloseHandle(h);
    }

    std::wstring plain, long_form;
    std::string text;
};

// Collects into a map so that comparisons do not depend on the order the file system returns. The
// name is a view and is copied into the key. It uses EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::map<std::string, ListedType> listing(const Folder& folder) {
    std::map<std::string, ListedType> out;
    EXPECT_TRUE(folder.list(
        [&](std::string_view name, ListedType type) { out[std::string(name)] = type; }));
    return out;
}

TEST_F(Win32Tree, ListsReadsAndOpensByEitherSlash) {
    folder(L"docs");
    folder(L"docs\\deeper");
    file(L"docs\\deeper\\note.txt", 10);
    file(L"top.bin", 1234);
    file(L"\u00e9t\u00e9 \u65e5\u672c.txt", 7);

    // Forward slashes, back slashes and a doubled separator all reach the same folder.
    std::string mixed = text;
    std::replace(mixed.begin(), mixed.end(), '\\', '/');
    auto root = Folder::open(mixed + "//");
    ASSERT_TRUE(root);
    const auto names = listing(*root);
    EXPECT_EQ(names, (std::map<std::string, ListedType>{
                         {"docs", ListedType::folder},
                         {"top.bin", ListedType::other},
                         {"\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.txt", ListedType::other}}));

    auto top = root->child_metadata("top.bin");
    ASSERT_TRUE(top);
    // From here the root handle is asked about single entries by name. The misses that follow
    // return an empty result, so a name that cannot be used reads as absent.
    EXPECT_EQ(top->kind, EntryKind::file);
    EXPECT_EQ(top->length, 1234u);
    EXPECT_TRUE(top->modified && *top->modified > 1'600'000'000);
    EXPECT_EQ(root->child_metadata("\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.txt")->length, 7u);
    EXPECT_EQ(root->child_metadata("docs")->kind, EntryKind::folder);
    EXPECT_FALSE(root->child_metadata("missing"));
    EXPECT_FALSE(root->child_metadata("docs\\deeper"));  // one entry, never a path
    EXPECT_FALSE(root->open_child("top.bin"));           // a file is no folder
    EXPECT_FALSE(root->open_child(".."));

    // The same folder spelled with either separator, with a "." component and with a trailing
    // slash: open_below has to ignore those differences.
    for (const std::string below : {"docs/deeper", "docs\\deeper", "docs/./deeper/"}) {
        auto deeper = root->open_below(below);
        ASSERT_TRUE(deeper) << below;
        EXPECT_EQ(deeper->child_metadata("note.txt")->length, 10u) << below;
    }
    EXPECT_FALSE(root->open_below("docs/../docs"));  // ".." never leads out

    auto via_path = platform::path_metadata(mixed + "/docs/deeper/note.txt", false);
    ASSERT_TRUE(via_path);
    EXPECT_EQ(via_path->length, 10u);
    EXPECT_EQ(platform::join_path(text, "docs"), text + "\\docs");
    // A drive root already ends in its separator, so join_path must not add a second one, unlike
    // for the plain folder on the line before.
    EXPECT_EQ(platform::join_path("C:\\", "x"), "C:\\x");
    // 1234 + 10 + 7 = 1251 bytes in three files; the folders docs and deeper add neither to the
    // size nor to the count.
    EXPECT_EQ(measure_path(mixed).size, 1234u + 10 + 7);
    EXPECT_EQ(measure_path(mixed).file_count, 3u);
}

// A symbolic link or junction to a folder, made however this system allows; empty when it allows
// none. Wine 8 answers CreateSymbolicLinkW with success and makes nothing, and refuses
// FSCTL_SET_REPARSE_POINT; on its host, a symbolic link made by the host's own ln is a reparse
// point whose tag the system cannot name.
std::string make_folder_link(const Win32Tree& tree, const std::wstring& plain,
                             const std::wstring& link, const std::wstring& target) {
    const std::wstring link_path = plain + L"\\" + link;
    // Reads the attributes of the link itself, as GetFileAttributesW does not follow it. The check
    // for INVALID_FILE_ATTRIBUTES must come first, because that value has every bit set and would
    // pass the reparse test.
    auto is_reparse_point = [&] {
        const DWORD a = ::GetFileAttributesW(link_path.c_str());
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    };
    (void)tree;
    // The return value alone is not enough, so the result is believed only once the reparse
    // attribute shows. The unprivileged flag lets a system that permits it make the link without
    // elevation.
    if (::CreateSymbolicLinkW(
            link_path.c_str(), (plain + L"\\" + target).c_str(),
            SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        is_reparse_point())
        return "CreateSymbolicLinkW";
    // The presence of this file decides whether there is a host tool to fall back on. An ordinary
    // Windows machine without it returns an empty string here, and the caller skips.
    if (::GetFileAttributesW(L"Z:\\bin\\ln") == INVALID_FILE_ATTRIBUTES) return {};
    // The host's ln takes the host's separators.
    std::wstring command = L"Z:\\bin\\ln -s " + target + L" " + link;
    // "Z:\bin\ln " is ten characters, so the replacement starts after the program's own path,
    // which must keep its backslashes for CreateProcessW.
    std::replace(command.begin() + 10, command.end(), L'\\', L'/');
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The command line goes in as a writable buffer because CreateProcessW may modify it. The
    // plain folder becomes the working directory, so the relative link name is created inside the
    // tree.
    if (!::CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          plain.c_str(), &si, &pi))
        return {};
    ::WaitForSingleObject(pi.hProcess, 10'000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    // The host's process may be reported finished before its link shows.
    for (int i = 0; i < 100 && !is_reparse_point(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The loop above polls 100 times at 50 ms, so it gives up after about 5 seconds, and a link
    // that still does not show counts as not made.
    return is_reparse_point() ? "the host's ln" : "";
}

TEST_F(Win32Tree, LinksCountAsOneEntryOfTheirOwnLengthAndAreNeverEntered) {
    folder(L"big");
    // Five times the 1 MiB bound that the test puts on the link's length and on the scanned size,
    // so a payload counted through the link would break both.
    file(L"big\\payload.bin", 5 * mib);
    folder(L"walk");
    const std::string how = make_folder_link(*this, plain, L"walk\\to-big", L"..\\big");
    if (how.empty()) GTEST_SKIP() << "this system makes no folder links";
    SCOPED_TRACE("link made by " + how);

    auto walk = Folder::open(text_at("walk"));
    ASSERT_TRUE(walk);
    EXPECT_EQ(listing(*walk), (std::map<std::string, ListedType>{{"to-big", ListedType::link}}));
    auto meta = walk->child_metadata("to-big");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->kind, EntryKind::link);
    EXPECT_LT(meta->length, mib);
    // Reaching a link from an open folder is refused by both calls, whereas opening by full path
    // leaves the choice to follow_links.
    EXPECT_FALSE(walk->open_child("to-big"));
    EXPECT_FALSE(walk->open_below("to-big"));
    EXPECT_FALSE(Folder::open(text_at("walk\\to-big"), /*follow_links=*/false));
    // The user may name a link: opened through it, it is the folder it leads to.
    auto named = Folder::open(text_at("walk\\to-big"));
    ASSERT_TRUE(named);
    EXPECT_EQ(listing(*named).count("payload.bin"), 1u);
    // The last argument says whether to follow: false describes the link itself, true describes
    // what it leads to.
    EXPECT_EQ(platform::path_metadata(text_at("walk\\to-big"), false)->kind, EntryKind::link);
    EXPECT_EQ(platform::path_metadata(text_at("walk\\to-big"), true)->kind, EntryKind::folder);

    const auto totals = measure_path(text_at("walk"));
    // The link is the sole entry of walk, so the count is 1 and the size is the link's own length,
    // the same value child_metadata gave.
    EXPECT_EQ(totals.file_count, 1u);
    EXPECT_EQ(totals.size, meta->length);
    auto scan = scan_directory(text_at("walk"));
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->tree.file_count, 1u);
    EXPECT_LT(scan->tree.size, mib);
}

TEST_F(Win32Tree, JunctionsAreLinks) {
    folder(L"target");
    file(L"target\\payload.bin", 3 * mib);
    folder(L"junction");
    // Backup semantics are needed to get a handle on a folder at all, and the reparse flag makes
    // the handle refer to the entry itself instead of anything it points to.
    HANDLE h = ::CreateFileW(at(L"junction").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // A mount point reparse buffer: substitute name "\??\<target>", empty print name.
    const std::wstring substitute = L"\\??\\" + plain + L"\\target";
    const auto sub_bytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    // Eight bytes of header, eight for the four offset and length fields, the substitute name, and
    // a two-byte terminator for each name. A name of 30 characters gives sub_bytes 60 and a buffer
    // of 80 bytes.
    std::vector<unsigned char> buf(8 + 8 + sub_bytes + 2 * sizeof(wchar_t), 0);
    auto put16 = [&](std::size_t at_byte, WORD v) { std::memcpy(&buf[at_byte], &v, 2); };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(&buf[0], &tag, 4);
    // The data length leaves out the eight-byte header, so the 80-byte buffer above stores 72. A
    // wrong length makes the system refuse the buffer.
    put16(4, static_cast<WORD>(buf.size() - 8));
    put16(8, 0);
    put16(10, sub_bytes);
    // The empty print name starts after the substitute name and its terminator: with 60 bytes of
    // name, at offset 62. Offsets count from byte 16, where the names begin.
    put16(12, static_cast<WORD>(sub_bytes + sizeof(wchar_t)));
    put16(14, 0);
    std::memcpy(&buf[16], substitute.data(), sub_bytes);
    DWORD got = 0;
    const BOOL made = ::DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buf.data(),
                                        static_cast<DWORD>(buf.size()), nullptr, 0, &got, nullptr);
    // Read before CloseHandle, which may overwrite the last error and spoil the skip message.
    const DWORD error = ::GetLastError();
    ::CloseHandle(h);
    if (!made)
        GTEST_SKIP() << "FSCTL_SET_REPARSE_POINT refused: " << platform::win32::error_text(error);

    auto root = Folder::open(text);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->child_metadata("junction")->kind, EntryKind::link);
    EXPECT_FALSE(root->open_child("junction"));
    // Measured by its own path, the junction still gives its own length, not the 3 MiB behind it.
    EXPECT_EQ(measure_path(text_at("junction")).size, root->child_metadata("junction")->length);
    EXPECT_EQ(measure_path(text).file_count, 2u);  // the payload and the junction
}

// The two files sit on either side of the 256 MiB limit at which counted_size turns from the
// length to the on-disk size. Both are sparse, so the two numbers can differ without filling the
// disk.
TEST_F(Win32Tree, LargeFilesCountTheirOnDiskSize) {
    file(L"sparse-300.bin", 300 * mib, /*sparse=*/true);
    file(L"sparse-200.bin", 200 * mib, /*sparse=*/true);
    auto small = platform::path_metadata(text_at("sparse-200.bin"), false);
    ASSERT_TRUE(small);
    EXPECT_EQ(counted_size(*small), 200 * mib);  // below 256 MiB the length counts
    EXPECT_EQ(measure_path(text_at("sparse-200.bin")).size, 200 * mib);

    auto big = platform::path_metadata(text_at("sparse-300.bin"), false);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->length, 300 * mib);
    DWORD high = 0;
    const DWORD low = ::GetCompressedFileSizeW(at(L"sparse-300.bin").c_str(), &high);
    ASSERT_NE(low, INVALID_FILE_SIZE);
    // The size comes back in two 32-bit halves. The high one is widened before the shift, since
    // shifting a 32-bit value by 32 is undefined.
    const std::uint64_t reported = (static_cast<std::uint64_t>(high) << 32) | low;
    EXPECT_EQ(big->on_disk, reported);
    EXPECT_EQ(measure_path(text_at("sparse-300.bin")).size, reported);
    // Read from a listing, the large file's on-disk size is still asked for.
    auto root = Folder::open(text);
    ASSERT_TRUE(root);
    EXPECT_EQ(listing(*root).size(), 2u);
    EXPECT_EQ(root->child_metadata("sparse-300.bin")->on_disk, reported);
    EXPECT_EQ(root->child_metadata("sparse-300.bin")->length, 300 * mib);
    // If the two sizes are equal, the total below could not fall under the sum of lengths, and the
    // comparison would say nothing about which size was used.
    if (reported == big->length)
        GTEST_SKIP() << "this system reports a sparse file's length as its compressed size";
    // The 200 MiB file counts in full and the other with its on-disk size, so the total stays
    // under 500 MiB exactly when that size is below 300 MiB.
    EXPECT_LT(measure_path(text).size, 300 * mib + 200 * mib);
}

// Wine answers GetFinalPathNameByHandleW with ERROR_MORE_DATA for any path past MAX_PATH.
bool final_path_reads_long_paths(const std::wstring& long_path) {
    // Asking for no access rights is enough to query a handle's path, and backup semantics let the
    // call open a folder. The caller passes the long form, so the opening itself is not limited by
    // MAX_PATH.
    HANDLE h = ::CreateFileW(long_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::wstring buf(32768, L'\0');
    const DWORD n = ::GetFinalPathNameByHandleW(h, buf.data(), 32768, 0);
    ::CloseHandle(h);
    return n > 0;
}

TEST_F(Win32Tree, PathsPastMaxPathAreReached) {
    // Five levels of 100-character names: past MAX_PATH whatever the temporary folder.
    std::wstring relative;
    std::string relative_text;
    for (int level = 0; level < 5; ++level) {
        // 99 equal letters and the level's digit make 100 characters, "aaa…0" first and "eee…4"
        // last. With four separators the relative path alone is 504 characters.
        const std::wstring name = std::wstring(99, L'a' + level) + std::to_wstring(level);
        relative += (relative.empty() ? L"" : L"\\") + name;
        relative_text += (relative_text.empty() ? "" : "/") + to_utf8(name);
        folder(relative);
    }
    file(relative + L"\\deep.txt", 42);
    // Built from the plain form, with forward slashes below the temporary folder and no "\\?\"
    // prefix, so the readers have to convert the path themselves before the system will take it.
    const std::string deep_folder = text + "/" + relative_text;
    ASSERT_GT(deep_folder.size(), 260u);

    auto opened = Folder::open(deep_folder);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->child_metadata("deep.txt")->length, 42u);
    EXPECT_EQ(platform::path_metadata(deep_folder + "/deep.txt", false)->length, 42u);
    // No folder x exists, so the ".." must be resolved on the text before the path reaches the
    // file system.
    EXPECT_EQ(platform::path_metadata(deep_folder + "/x/../deep.txt", true)->length, 42u);
    EXPECT_EQ(measure_path(text).size, 42u);
    EXPECT_EQ(measure_path(text).file_count, 1u);
    auto scan = scan_directory(text);
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->tree.size, 42u);

    auto reached = platform::reach_item(deep_folder + "/deep.txt");
    // Skips only when reach_item failed and the system call fails as well. If the system can
    // answer, a failure is the reader's own and the assertion below reports it.
    if (!reached && !final_path_reads_long_paths(at(relative)))
        GTEST_SKIP() << "GetFinalPathNameByHandleW answers no path past MAX_PATH here";
    ASSERT_TRUE(reached);
    EXPECT_EQ(reached->name, "deep.txt");
    EXPECT_FALSE(reached->is_folder);
    auto real = platform::real_path(deep_folder + "/deep.txt");
    ASSERT_TRUE(real);
    EXPECT_FALSE(real->starts_with("\\\\?\\")) << *real;
    // Only the last folder and the file name are compared, because the temporary folder's real
    // path may be spelled differently from the text it was given as.
    EXPECT_TRUE(real->ends_with(relative_text.substr(relative_text.rfind('/') + 1) + "\\deep.txt"));
}

TEST_F(Win32Tree, RealPathsArePlainWithLinksAndDotsResolved) {
    folder(L"docs");
    file(L"docs\\a.txt", 1);
    std::string mixed = text;
    std::replace(mixed.begin(), mixed.end(), '\\', '/');
    // Mixes forward slashes, ".." and "." in one path. The result has to come back with
    // backslashes alone and without the long prefix, so that it can be shown and compared.
    auto real = platform::real_path(mixed + "/docs/../docs/./a.txt");
    ASSERT_TRUE(real);
    EXPECT_FALSE(real->starts_with("\\\\?\\")) << *real;
    EXPECT_EQ(real->find('/'), std::string::npos) << *real;
    EXPECT_TRUE(real->ends_with("\\docs\\a.txt")) << *real;
    // Separator style and a trailing slash must not show in the result, or one folder would have
    // two real paths.
    EXPECT_EQ(platform::real_path(text_at("docs")), platform::real_path(mixed + "/docs/"));
    EXPECT_FALSE(platform::real_path(text_at("missing")));

    auto reached = platform::reach_item(mixed + "/docs/a.txt");
    ASSERT_TRUE(reached);
    EXPECT_EQ(reached->name, "a.txt");
    EXPECT_EQ(reached->real_path, *real);
    // A path ending in ".." leads to an existing folder but gives no name for the item, so it
    // fails as no_name, while an absent entry fails as missing.
    EXPECT_EQ(platform::reach_item(text_at("docs\\..")).error().failure,
              platform::ReachFailure::no_name);
    EXPECT_EQ(platform::reach_item(text_at("missing")).error().failure,
              platform::ReachFailure::missing);
}

TEST_F(Win32Tree, RootsUncPathsAndNamesThatAreNotValidUtf16AreHandled) {
    // A drive root: a folder without a last component.
    for (const std::string root : {"C:", "C:\\", "C:/"}) {
        auto meta = platform::path_metadata(root, true);
        ASSERT_TRUE(meta) << root;
        EXPECT_EQ(meta->kind, EntryKind::folder) << root;
        EXPECT_EQ(platform::last_component(root), "") << root;
        EXPECT_TRUE(Folder::open(root)) << root;
    }
    EXPECT_EQ(platform::reach_item("C:\\").error().failure, platform::ReachFailure::no_name);

    // A share that does not exist is simply missing.
    for (const std::string unc : {"\\\\qb-no-such-host\\share\\x", "//qb-no-such-host/share"}) {
        EXPECT_FALSE(platform::path_metadata(unc, false)) << unc;
        EXPECT_FALSE(Folder::open(unc)) << unc;
        EXPECT_EQ(measure_path(unc).size, 0u) << unc;
    }

    // A lone surrogate reads as U+FFFD in text; its exact form turns back into it.
    const std::wstring lone = std::wstring(L"a") + wchar_t(0xD800) + L"b";
    // The literal is split because a hex escape takes in every hex digit that follows: "\xBDb"
    // would be read as one oversized escape. The same goes for the "d" further down.
    EXPECT_EQ(to_utf8(lone),
              "a\xEF\xBF\xBD"
              "b");
    // to_exact_utf8 keeps the surrogate in a form that to_wide can restore, where to_utf8 would
    // lose it and the name could no longer be opened.
    EXPECT_EQ(to_wide(platform::win32::to_exact_utf8(lone)), lone);
    // The unpaired half becomes U+FFFD, three bytes, while the proper pair after it still becomes
    // one four-byte character.
    EXPECT_EQ(to_utf8(std::wstring(1, wchar_t(0xDC00)) + L"\U0001F4C1"),
              "\xEF\xBF\xBD\xF0\x9F\x93\x81");
    EXPECT_EQ(to_wide("a\xFF"), std::wstring(L"a") + wchar_t(0xFFFD));
    // Whether or not this system can hold such a name, reaching one never fails hard.
    const bool made = ::CreateDirectoryW(at(lone).c_str(), nullptr);
    // The name as a listing shows it, with U+FFFD in place of the surrogate. This text is not the
    // entry's real name, so it has to be turned back before use.
    const std::string shown = text_at(
        "a\xEF\xBF\xBD"
        "b");
    if (made) {
        auto root = Folder::open(text);
        ASSERT_TRUE(root);
        EXPECT_EQ(listing(*root).count("a\xEF\xBF\xBD"
                                       "b"),
                  1u);
        EXPECT_EQ(root->child_metadata("a\xEF\xBF\xBD"
                                       "b")
                      ->kind,
                  EntryKind::folder);
        EXPECT_TRUE(
            root->open_child("a\xEF\xBF\xBD"
                             "b"));
        // reachable_path must return something other than the shown text, and the line below
        // proves that the returned path does lead to the folder.
        EXPECT_NE(platform::reachable_path(shown), shown);
        EXPECT_TRUE(platform::path_metadata(platform::reachable_path(shown), false));
    } else {
        // With nothing to match, the path comes back unchanged and the later lookups report a
        // plain miss.
        EXPECT_EQ(platform::reachable_path(shown), shown);
        EXPECT_FALSE(platform::path_metadata(shown, false));
        EXPECT_FALSE(platform::reach_item(shown));
    }
    // A name literally holding U+FFFD is reached as it is.
    file(L"c\uFFFDd", 3);
    EXPECT_EQ(platform::reachable_path(text_at("c\xEF\xBF\xBD"
                                               "d")),
              text_at("c\xEF\xBF\xBD"
                      "d"));
    auto literal =
        platform::reach_item(text_at("c\xEF\xBF\xBD"
                                     "d"));
    ASSERT_TRUE(literal);
    EXPECT_EQ(literal->name,
              "c\xEF\xBF\xBD"
              "d");
}

TEST(Win32TrashRefusal, FoldersHoldingTheProfileAreRefusedWithBackslashes) {
    const platform::TrashPlaces places = platform::trash_places();
    ASSERT_EQ(places.style, platform::PathStyle::windows);
    const std::optional<std::string> home = "C:\\Users\\ann";
    // The parent of the home folder and the home folder itself are refused, while a folder inside
    // it is allowed.
    EXPECT_TRUE(trash_refusal("C:\\Users", "C:\\Users", home, places));
    EXPECT_TRUE(trash_refusal("C:\\Users\\ann", "C:\\Users\\ann", home, places));
    EXPECT_FALSE(trash_refusal("C:\\Users\\ann\\old", "C:\\Users\\ann\\old", home, places));
    // "C:\Users\an" is a prefix of the home path as text but not a folder above it, so the
    // comparison must stop at whole components.
    EXPECT_FALSE(trash_refusal("C:\\Users\\an", "C:\\Users\\an", home, places));
}

TEST(Win32Volume, SystemDriveChoosesTheVolume) {
    wchar_t saved[64] = {};
    // Returns 0 when the variable is not set. The end of the loop then passes nullptr, which
    // removes the variable, so later tests in this process see the original state.
    const DWORD had = ::GetEnvironmentVariableW(L"SystemDrive", saved, 64);
    struct Case {
        const wchar_t* value;
        const char* root;
        const char* drive;
    };
    // "Z:" is taken as it stands. "D" lacks its colon and nullptr unsets the variable; both fall
    // back to drive C.
    const Case cases[] = {{L"Z:", "Z:\\", "Z:"}, {L"D", "C:\\", "C:"}, {nullptr, "C:\\", "C:"}};
    for (const auto& c : cases) {
        ::SetEnvironmentVariableW(L"SystemDrive", c.value);
        const auto volume = platform::system_volume();
        EXPECT_EQ(volume.root, c.root);
        EXPECT_EQ(volume.drive, c.drive);
    }
    ::SetEnvironmentVariableW(L"SystemDrive", had > 0 ? saved : nullptr);

    auto capacity = platform::volume_capacity("C:\\");
    ASSERT_TRUE(capacity);
    EXPECT_GT(capacity->total, 0u);
    EXPECT_LE(capacity->available, capacity->total);
    EXPECT_LE(capacity->free, capacity->total);
    EXPECT_FALSE(platform::volume_capacity("Q:\\no\\such\\volume\\"));
    EXPECT_FALSE(platform::volume_label("Q:\\"));
    // A volume may have no label, so an empty optional is accepted, but a label that is returned
    // must contain text.
    if (auto label = platform::volume_label("C:\\")) {
        EXPECT_FALSE(label->empty());
    }
}

// Every path of the tree, root first.
std::vector<std::string> tree_paths(const ScanNode& root) {
    std::vector<std::string> out;
    std::vector<const ScanNode*> work{&root};
    while (!work.empty()) {
        const ScanNode* node = work.back();
        work.pop_back();
        out.push_back(node->path);
        for (const auto& child : node->children) work.push_back(&child);
    }
    return out;
}

// The whole-PC scan and search start at the system drive's root, with Windows paths throughout.
TEST(Win32WholeComputer, ScanAndSearchStartAtTheSystemDrivesRoot) {
    wchar_t saved[64] = {};
    const DWORD had = ::GetEnvironmentVariableW(L"SystemDrive", saved, 64);
    ::SetEnvironmentVariableW(L"SystemDrive", L"D:");
    EXPECT_EQ(platform::whole_computer_root(), "D:\\");
    ::SetEnvironmentVariableW(L"SystemDrive", nullptr);
    EXPECT_EQ(platform::whole_computer_root(), "C:\\");
    ::SetEnvironmentVariableW(L"SystemDrive", had > 0 ? saved : nullptr);
    // Read after the variable is restored, so the scan and the search below run on the machine's
    // real system drive and not on the test value.
    const std::string root = platform::whole_computer_root();
    ASSERT_EQ(root, platform::system_volume().root);

    // An empty path stands for the whole computer, and the resulting tree takes the drive's root
    // as both its path and its name.
    auto scanned = scan_directory("");
    ASSERT_TRUE(scanned) << scanned.error();
    EXPECT_EQ(scanned->tree.path, root);
    EXPECT_EQ(scanned->tree.name, root);
    EXPECT_TRUE(scanned->tree.is_dir);
    EXPECT_FALSE(scanned->tree.children.empty());
    for (const auto& path : tree_paths(scanned->tree)) {
        EXPECT_TRUE(path.starts_with(root)) << path;
        EXPECT_EQ(path.find('/'), std::string::npos) << path;
        // Catches a child joined to the root without regard for the separator it already ends in,
        // such as "C:\\Users".
        EXPECT_EQ(path.find("\\\\"), std::string::npos) << path;
    }

    // Every Windows has win.ini in its own folder, right below the root; "C:" alone is that
    // drive's root too, and its hits are written from it.
    for (const std::string& scope : {std::string(), root.substr(0, 2)}) {
        auto found = search_files("win.ini", scope);
        ASSERT_TRUE(found) << found.error();
        ASSERT_FALSE(found->hits.empty()) << scope;
        for (const auto& hit : found->hits) {
            EXPECT_TRUE(hit.path.starts_with(root)) << hit.path;
            EXPECT_EQ(hit.path.find('/'), std::string::npos) << hit.path;
        }
    }
}

// Places that do not exist or cannot be reached answer as a missing folder: the scan says the
// path does not exist, the search finds nothing and was not cut short.
TEST(Win32WholeComputer, UnreachablePlacesAnswerAsMissingFolders) {
    // 21 characters of drive and folder, two names of 150 and a separator make 322, so a missing
    // path past MAX_PATH must give the same answer as a short one.
    const std::string long_missing =
        "C:\\qb-no-such-folder\\" + std::string(150, 'a') + "\\" + std::string(150, 'b');
    for (const std::string& path : {std::string("Q:\\"), std::string("Q:\\no\\such"),
                                    std::string("Q:"), std::string("\\\\qb-no-such-host\\share"),
                                    std::string("\\\\qb-no-such-host\\share\\x"), long_missing}) {
        auto scanned = scan_directory(path);
        ASSERT_FALSE(scanned) << path;
        // The message repeats the path exactly as it was passed in, not in a normalised or
        // prefixed form.
        EXPECT_EQ(scanned.error(), "Path does not exist: " + path);
        auto found = search_files("a", path);
        ASSERT_TRUE(found) << path;
        EXPECT_TRUE(found->hits.empty()) << path;
        EXPECT_EQ(found->scanned, 0u) << path;
        EXPECT_FALSE(found->truncated) << path;
    }
}

TEST_F(Win32Tree, ScopesPastMaxPathAreSearched) {
    std::wstring deep;
    for (int i = 0; i < 3; ++i) {
        // Each round adds a name of 100 letters and creates that level at once, because the parent
        // must exist first. Three names and two separators make 302 characters before the
        // temporary folder is added.
        deep += (i ? L"\\" : L"") + std::wstring(100, wchar_t(L'a' + i));
        folder(deep);
    }
    file(deep + L"\\needle.txt", 10);
    const std::string scope = text_at(to_utf8(deep));
    ASSERT_GT(scope.size(), 260u);
    auto found = search_files("needle", scope);
    ASSERT_TRUE(found) << found.error();
    ASSERT_EQ(found->hits.size(), 1u);
    // The hit is written from the scope as given, so any long form used to reach the file must not
    // show in its path.
    EXPECT_EQ(found->hits[0].path, scope + "\\needle.txt");
    EXPECT_EQ(found->hits[0].size, 10u);
}

}  // namespace
}  // namespace quillbay
