// Linux path reaching: components opened one by one relative to their folder, so "..", links
// and invalid names are resolved exactly as the system resolves the path.

#include "core/platform/path_reach.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/paths/names_nothing.hpp"
#include "core/platform/linux/owned_fd.hpp"
#include "core/text/utf8.hpp"

namespace quillbay::platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        std::size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        if (j > i) out.push_back(path.substr(i, j - i));
        i = j;
    }
    return out;
}

// The entries of the open folder `fd` whose names read as `text` once invalid sequences are
// shown as U+FFFD.
std::vector<std::string> entries_reading_as(int fd, std::string_view text) {
    std::vector<std::string> out;
    int dup = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dup < 0) return out;
    auto folder = Folder::open("/proc/self/fd/" + std::to_string(dup));
    ::close(dup);
    if (!folder) return out;
    folder->list([&](std::string_view name, ListedType) {
        if (to_valid_utf8(name) == text) out.emplace_back(name);
    });
    return out;
}

enum class Match { one, none, several };

// Rewrites the components of `path` that hold U+FFFD into the bytes of the entries they stand
// for. `strict` counts every entry that reads as the component, the literal name included;
// otherwise a component that names an entry as given is kept without looking further.
std::pair<Match, std::string> rewrite(const std::string& path, bool strict) {
    const bool absolute = path.starts_with('/');
    OwnedFd at(::open(absolute ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (at.get() < 0) return {Match::none, path};
    std::string out = absolute ? "/" : "";
    auto parts = components(path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string name(parts[i]);
        if (name.find(kReplacement) != std::string::npos) {
            struct stat st;
            const bool literal = ::fstatat(at.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            if (!literal || strict) {
                auto found = entries_reading_as(at.get(), name);
                if (found.size() > 1) return {Match::several, path};
                if (found.empty()) return {Match::none, path};
                name = std::move(found.front());
            }
        }
        if (!out.empty() && out.back() != '/') out.push_back('/');
        out += name;
        if (i + 1 < parts.size()) {
            OwnedFd next(::openat(at.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (next.get() < 0) return {Match::none, path};
            at = std::move(next);
        }
    }
    if (path.ends_with('/') && !out.ends_with('/')) out.push_back('/');
    return {Match::one, out};
}

bool holds_replacement(const std::string& path) {
    return path.find(kReplacement) != std::string::npos;
}

// The folder at the absolute `real` path, opened from the root without following any link.
std::optional<Folder> open_without_links(const std::string& real) {
    auto root = Folder::open("/", /*follow_links=*/false);
    if (!root || real == "/") return root;
    return root->open_below(real.substr(1));
}

bool same_folder(const Folder& a, const Folder& b) {
    struct stat sa, sb;
    return ::fstat(a.descriptor(), &sa) == 0 && ::fstat(b.descriptor(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

std::string reachable_path(const std::string& path) {
    if (names_nothing(path) || !holds_replacement(path)) return path;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) return path;
    auto [match, bytes] = rewrite(path, /*strict=*/false);
    return match == Match::one ? bytes : path;
}

std::expected<ReachedItem, ReachError> reach_item(const std::string& path) {
    if (path.empty()) return std::unexpected(ReachError{ReachFailure::no_name, {}});
    if (names_nothing(path))
        return std::unexpected(ReachError{ReachFailure::missing, std::strerror(ENOENT)});
    std::string bytes = path;
    if (holds_replacement(path)) {
        auto [match, rewritten] = rewrite(path, /*strict=*/true);
        if (match == Match::several)
            return std::unexpected(ReachError{ReachFailure::ambiguous, {}});
        if (match == Match::one) bytes = std::move(rewritten);
    }
    // The last component, taken from its parent: a trailing separator does not make the system
    // follow a link here, so what is measured and moved is the link itself.
    std::string_view trimmed = bytes;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
    auto slash = trimmed.rfind('/');
    std::string_view name = slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
    if (name.empty() || name == "/" || name == "." || name == "..")
        return std::unexpected(ReachError{ReachFailure::no_name, {}});
    std::string parent_path = slash == std::string_view::npos ? std::string(".")
                              : slash == 0                    ? std::string("/")
                                           : std::string(trimmed.substr(0, slash));
    auto resolved = Folder::open(parent_path);
    if (!resolved) return std::unexpected(ReachError{ReachFailure::missing, std::strerror(errno)});
    auto real_parent = resolved->real_path();
    if (!real_parent)
        return std::unexpected(ReachError{ReachFailure::missing, "Cannot read the item's folder"});
    // Opened again by its real path with no link followed on the way, and only kept when that is
    // the very folder the system resolved: every check reads `real_path`, every later step works
    // relative to this descriptor, so a folder on the path swapped for a link meanwhile changes
    // nothing that is measured or moved.
    auto parent = open_without_links(*real_parent);
    if (!parent || !same_folder(*parent, *resolved))
        return std::unexpected(
            ReachError{ReachFailure::changed, "Its folder changed while it was being reached"});
    auto meta = parent->child_metadata(name);
    if (!meta) return std::unexpected(ReachError{ReachFailure::missing, std::strerror(errno)});
    ReachedItem item;
    item.name = std::string(name);
    item.real_path = join_path(*real_parent, name);
    item.is_folder = meta->kind == EntryKind::folder;
    item.parent = std::move(*parent);
    return item;
}

}  // namespace quillbay::platform
