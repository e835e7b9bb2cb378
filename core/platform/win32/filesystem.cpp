// Windows file-system facility. A folder is held open by a handle (so it cannot be renamed or
// removed under a walk) together with its absolute long-form path, to which entry names are
// joined: names reach their items at any depth, past MAX_PATH. Listing reads the open handle.
// Volumes are reached only through mount points, which are links never entered, so a walk never
// changes volume and every item reports device 0: the mount table (mount_table.cpp) is empty.

#include "core/platform/filesystem.hpp"

#include <windows.h>

#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

#include "core/paths/names_nothing.hpp"
#include "core/paths/windows_path.hpp"
#include "core/platform/win32/wide_text.hpp"
#include "core/platform/windows_entry_kind.hpp"

namespace quillbay::platform {

namespace {

using win32::absolute_long_path;
using win32::to_utf8;
using win32::to_wide;

constexpr std::uint64_t on_disk_size_from = 268'435'456;

// What a Folder holds on Windows.
struct OpenFolder {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring path;  // absolute, long form
    // Names the listing gave whose UTF-16 held lone surrogates: their text shows U+FFFD, so the
    // entry is reached through the name the system gave.
    mutable std::mutex lossy_mutex;
    mutable std::unordered_map<std::string, std::wstring> lossy_names;
    // What the last listing said of each entry: the listing carries attributes, tag, length and
    // times, so a walk needs no call of its own per entry.
    mutable std::mutex listed_mutex;
    mutable std::unordered_map<std::string, Metadata> listed;
};

OpenFolder* state(Folder::Native native) {
    return reinterpret_cast<OpenFolder*>(native);
}

std::uint64_t join_parts(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

std::int64_t unix_time(const FILETIME& t) {
    return windows_time_to_unix(join_parts(t.dwHighDateTime, t.dwLowDateTime));
}

// A walk that runs out of handles or memory would pass folders over as unreadable and answer a
// wrong total; it fails instead, with the system's description.
void fail_when_out_of_handles(DWORD error) {
    if (error == ERROR_TOO_MANY_OPEN_FILES || error == ERROR_NO_SYSTEM_RESOURCES ||
        error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY)
        throw std::system_error(static_cast<int>(error), std::system_category(),
                                win32::error_text(error));
}

bool has_lossy_text(std::string_view name) {
    return name.find("\xEF\xBF\xBD") != std::string_view::npos;
}

std::wstring child_path(const OpenFolder& folder, std::string_view name) {
    std::wstring wide_name;
    if (has_lossy_text(name)) {
        std::lock_guard lock(folder.lossy_mutex);
        auto it = folder.lossy_names.find(std::string(name));
        if (it != folder.lossy_names.end()) wide_name = it->second;
    }
    if (wide_name.empty()) wide_name = to_wide(name);
    std::wstring out = folder.path;
    if (out.empty() || out.back() != L'\\') out.push_back(L'\\');
    out.append(wide_name);
    return out;
}

// A name of one entry: no separator, no "." or "..", nothing the system would read otherwise.
bool is_entry_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/") == std::string_view::npos && !names_nothing(name);
}

// The reparse tag of a reparse point, read without following it; 0 when it cannot be read.
DWORD reparse_tag_of(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE h = ::FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                  nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) return 0;
    ::FindClose(h);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? found.dwReserved0 : 0;
}

// The size a large file takes on disk (compressed or sparse); its length when that is unknown.
std::uint64_t on_disk_size(const std::wstring& path, std::uint64_t length) {
    if (length < on_disk_size_from) return length;
    DWORD high = 0;
    const DWORD low = ::GetCompressedFileSizeW(path.c_str(), &high);
    if (low == INVALID_FILE_SIZE) return length;
    return join_parts(high, low);
}

Metadata make_metadata(const std::wstring& path, DWORD attributes, DWORD high, DWORD low,
                       const FILETIME& modified) {
    Metadata m;
    const DWORD tag = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? reparse_tag_of(path) : 0;
    m.kind = windows_entry_kind(attributes, tag);
    m.length = m.kind == EntryKind::folder ? 0 : join_parts(high, low);
    m.on_disk = on_disk_size(path, m.length);
    m.device = 0;
    m.modified = unix_time(modified);
    return m;
}

// Metadata of the entry itself, never of what a link points at.
std::optional<Metadata> own_metadata(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return make_metadata(path, data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow,
                         data.ftLastWriteTime);
}

// Metadata of what the path leads to, through links.
std::optional<Metadata> followed_metadata(const std::wstring& path) {
    HANDLE h = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // A file the system keeps locked (a paging file) still has metadata of its own.
        const DWORD error = ::GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) {
            auto own = own_metadata(path);
            if (own && own->kind != EntryKind::link) return own;
        }
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = ::GetFileInformationByHandle(h, &info);
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (ok && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        ::GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag);
    ::CloseHandle(h);
    if (!ok) return std::nullopt;
    Metadata m;
    // Reached through every link, what remains is the item itself: a folder or a file.
    m.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::folder
                                                                     : EntryKind::file;
    m.length = m.kind == EntryKind::folder ? 0 : join_parts(info.nFileSizeHigh, info.nFileSizeLow);
    m.on_disk = on_disk_size(path, m.length);
    m.modified = unix_time(info.ftLastWriteTime);
    // The handle's information names the file's hard links; the listing a walk reads does not,
    // so walks count every name of a file as its own.
    if (m.kind == EntryKind::file) {
        m.links = info.nNumberOfLinks == 0 ? 1 : info.nNumberOfLinks;
        m.file_id = join_parts(info.nFileIndexHigh, info.nFileIndexLow);
    }
    return m;
}

// Opens the folder at `path` for listing; `must_not_be_link` refuses a link at its end.
std::optional<Folder::Native> open_folder(std::wstring path, bool must_not_be_link) {
    if (must_not_be_link) {
        auto own = own_metadata(path);
        if (!own || own->kind != EntryKind::folder) return std::nullopt;
    }
    HANDLE h = ::CreateFileW(
        path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (must_not_be_link ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
        nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fail_when_out_of_handles(::GetLastError());
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        ::CloseHandle(h);
        return std::nullopt;
    }
    auto* open = new OpenFolder;
    open->handle = h;
    open->path = std::move(path);
    return reinterpret_cast<Folder::Native>(open);
}

void close_folder(Folder::Native native) {
    if (native == -1) return;
    auto* open = state(native);
    ::CloseHandle(open->handle);
    delete open;
}

}  // namespace

Folder::Folder(Folder&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        close_folder(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

Folder::~Folder() {
    close_folder(fd_);
}

std::optional<Folder> Folder::open(const std::string& path, bool follow_links) {
    if (names_nothing(path)) return std::nullopt;
    auto native = open_folder(absolute_long_path(path), !follow_links);
    if (!native) return std::nullopt;
    return Folder(*native);
}

// A mount point is a link here, which no folder is opened through, so `same_mount` asks nothing
// more.
std::optional<Folder> Folder::open_child(std::string_view name, bool) const {
    if (fd_ == -1 || !is_entry_name(name)) return std::nullopt;
    auto native = open_folder(child_path(*state(fd_), name), /*must_not_be_link=*/true);
    if (!native) return std::nullopt;
    return Folder(*native);
}

std::optional<Folder> Folder::open_below(const std::string& below, bool) const {
    // One component at a time, none of them a link; ".." never leads out.
    std::optional<Folder> at;
    std::size_t start = 0;
    bool any = false;
    while (start <= below.size()) {
        auto end = below.find_first_of("\\/", start);
        if (end == std::string::npos) end = below.size();
        auto part = std::string_view(below).substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;
        auto next = (at ? *at : *this).open_child(part);
        if (!next) return std::nullopt;
        at = std::move(next);
        any = true;
    }
    if (!any) return std::nullopt;
    return at;
}

std::optional<Metadata> Folder::child_metadata(std::string_view name, bool follow_link) const {
    if (fd_ == -1 || !is_entry_name(name)) return std::nullopt;
    const OpenFolder& folder = *state(fd_);
    if (follow_link) return followed_metadata(child_path(folder, name));
    std::optional<Metadata> listed;
    {
        std::lock_guard lock(folder.listed_mutex);
        auto it = folder.listed.find(std::string(name));
        if (it != folder.listed.end()) listed = it->second;
    }
    if (!listed) return own_metadata(child_path(folder, name));
    if (listed->kind != EntryKind::folder)
        listed->on_disk = on_disk_size(child_path(folder, name), listed->length);
    return listed;
}

bool Folder::may_read_child(std::string_view name) const {
    if (fd_ == -1 || !is_entry_name(name)) return false;
    // Asking for read access is the access check; nothing is read. The system checks access
    // before sharing, so an item another program holds exclusively is still ours to read.
    HANDLE h = ::CreateFileW(child_path(*state(fd_), name).c_str(), FILE_READ_DATA,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(h);
    return true;
}

std::optional<Metadata> Folder::metadata() const {
    if (fd_ == -1) return std::nullopt;
    return followed_metadata(state(fd_)->path);
}

// Volumes meet only at mount points, links no walk enters, so no walk needs to place a folder
// among them.
std::optional<std::string> Folder::real_path() const {
    return std::nullopt;
}

bool Folder::list_raw(ListFn fn, void* ctx) const {
    if (fd_ == -1) return false;
    OpenFolder& folder = *state(fd_);
    // On the stack, so no folder costs an allocation and listings may run side by side.
    alignas(LONGLONG) unsigned char buf[32 * 1024];
    bool first = true;
    std::string name;
    for (;;) {
        const auto kind = first ? FileFullDirectoryRestartInfo : FileFullDirectoryInfo;
        if (!::GetFileInformationByHandleEx(folder.handle, kind, buf, sizeof buf))
            return ::GetLastError() == ERROR_NO_MORE_FILES || !first;
        first = false;
        for (std::size_t off = 0;;) {
            const auto* e = reinterpret_cast<const FILE_FULL_DIR_INFO*>(buf + off);
            const std::wstring_view wide(e->FileName, e->FileNameLength / sizeof(wchar_t));
            if (wide != L"." && wide != L"..") {
                name = to_utf8(wide);
                if (has_lossy_text(name) && to_wide(name) != wide) {
                    std::lock_guard lock(folder.lossy_mutex);
                    folder.lossy_names.emplace(name, std::wstring(wide));
                }
                // With the reparse point attribute set, the listing's EA size holds the tag.
                const DWORD tag =
                    (e->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? e->EaSize : 0;
                ListedType type;
                switch (windows_entry_kind(e->FileAttributes, tag)) {
                    case EntryKind::folder:
                        type = ListedType::folder;
                        break;
                    case EntryKind::link:
                        type = ListedType::link;
                        break;
                    default:
                        type = ListedType::other;
                        break;
                }
                {
                    Metadata m;
                    m.kind = windows_entry_kind(e->FileAttributes, tag);
                    m.length = m.kind == EntryKind::folder
                                   ? 0
                                   : static_cast<std::uint64_t>(e->EndOfFile.QuadPart);
                    m.on_disk = m.length;  // the on-disk size is asked for when it is read
                    m.modified =
                        windows_time_to_unix(static_cast<std::uint64_t>(e->LastWriteTime.QuadPart));
                    std::lock_guard lock(folder.listed_mutex);
                    folder.listed.insert_or_assign(name, m);
                }
                fn(ctx, name, type);
            }
            if (e->NextEntryOffset == 0) break;
            off += e->NextEntryOffset;
        }
    }
}

std::optional<Metadata> path_metadata(const std::string& path, bool follow_links) {
    if (names_nothing(path)) return std::nullopt;
    const std::wstring wide = absolute_long_path(path);
    return follow_links ? followed_metadata(wide) : own_metadata(wide);
}

std::string_view last_component(std::string_view path) {
    return windows_last_component(path);
}

std::string join_path(std::string_view parent, std::string_view name) {
    std::string out;
    out.reserve(parent.size() + 1 + name.size());
    out.append(parent);
    append_to_path(out, name);
    return out;
}

void append_to_path(std::string& path, std::string_view name) {
    if (path.empty() || (path.back() != '\\' && path.back() != '/')) path.push_back('\\');
    path.append(name);
}

}  // namespace quillbay::platform
