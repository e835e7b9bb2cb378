#pragma once
// The file-system facility: listing folders and reading metadata relative to an open folder (the
// mount table is in mount_table.hpp). A path that names nothing (core/paths/names_nothing.hpp)
// reaches no item through any of them. Everything above this header sees plain records; only the
// platform sources call the operating system.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace quillbay::platform {

// What an entry is, read without following a link.
enum class EntryKind : std::uint8_t {
    file,    // a regular file, a device, a socket...: counted by its length
    link,    // a symbolic link: counted as one file of its own length, never entered
    folder,  // a directory that is not a link
};

struct Metadata {
    EntryKind kind = EntryKind::file;
    std::uint64_t length = 0;              // bytes, as the metadata reports them
    std::uint64_t on_disk = 0;             // bytes it occupies on disk (see counted_size)
    std::uint64_t device = 0;              // which file system holds it
    std::optional<std::int64_t> modified;  // seconds since 1970 (may be negative)
    bool special = false;                  // a file that is a pipe, a socket or a device
    // How many names (hard links) the file has, and what tells it from other files of its
    // file system; 1 and 0 where the system does not say.
    std::uint64_t links = 1;
    std::uint64_t file_id = 0;
};

// What the listing says of an entry before any metadata is read.
enum class ListedType : std::uint8_t { unknown, folder, link, other };

// An open folder; owns what the system handed out for it.
class Folder {
  public:
    Folder() = default;
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    // Opening fails with nothing for a folder that cannot be opened, and throws
    // std::system_error when the process or the system has no descriptor left: that is no
    // unreadable folder, and a walk must not answer as if it were.

    // Opens a folder by path; by default through a link, since the user named it.
    static std::optional<Folder> open(const std::string& path, bool follow_links = true);
    // Opens the entry `name` as a folder, never through a link. With `same_mount`, a folder on
    // which another file system is mounted is not opened either: a walk that has not decided to
    // cross into one never lands in one that appeared since it read the mount table.
    std::optional<Folder> open_child(std::string_view name, bool same_mount = false) const;
    // Opens the folder at the relative path `below` this one, never through a link on the way
    // nor at its end, nor (with `same_mount`) through a mount point.
    std::optional<Folder> open_below(const std::string& below, bool same_mount = false) const;

    // Metadata of an entry, without following a link unless asked to.
    std::optional<Metadata> child_metadata(std::string_view name, bool follow_link = false) const;
    // Whether the process may read the entry `name` (list it, for a folder), by its permissions
    // and without following a link; nothing is read and nothing waited on.
    bool may_read_child(std::string_view name) const;
    // Metadata of this folder itself.
    std::optional<Metadata> metadata() const;
    // Where this folder is now: its absolute path with every link resolved, when the system
    // can tell.
    std::optional<std::string> real_path() const;

    // Calls `visit(name, type)` for every entry but "." and ".."; false when listing failed
    // before any entry was read.
    template <class Visit>
    bool list(Visit&& visit) const;

    // For the platform layer's own calls relative to this folder: a descriptor on Linux; on
    // Windows the layer's own record of the open folder (its handle and path).
    using Native = std::intptr_t;
    int descriptor() const { return static_cast<int>(fd_); }
    Native native() const { return fd_; }

  private:
    explicit Folder(Native fd) : fd_(fd) {}
    // A type-erased listing so the template stays in the header.
    using ListFn = void (*)(void* ctx, std::string_view name, ListedType type);
    bool list_raw(ListFn fn, void* ctx) const;
    Native fd_ = -1;
    // Whether the folder was listed before, so that listing again must start over.
    mutable bool listed_ = false;
};

template <class Visit>
bool Folder::list(Visit&& visit) const {
    return list_raw(
        [](void* ctx, std::string_view name, ListedType type) {
            (*static_cast<std::remove_reference_t<Visit>*>(ctx))(name, type);
        },
        &visit);
}

// Metadata of a path; `follow_links` decides whether a link is read or its target.
std::optional<Metadata> path_metadata(const std::string& path, bool follow_links);

// The last component of a path ("" when it has none, as for "/").
std::string_view last_component(std::string_view path);
// `parent` joined with `name` by the platform's separator.
std::string join_path(std::string_view parent, std::string_view name);
// The same, appending to `path` in place.
void append_to_path(std::string& path, std::string_view name);

}  // namespace quillbay::platform
