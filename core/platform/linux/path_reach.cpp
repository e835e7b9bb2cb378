// Linux path reaching: components opened one by one relative to their folder, so "..", links
// and invalid names are resolved exactly as the system resolves the path.

#include "core/platform/path_reach.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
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

// The links the system follows: at most this many on one path, as the kernel allows.
constexpr int kMostLinks = 40;

// Walks `folder_path` the way the system resolves it, one component at a time from an open
// folder, reading every link on the way itself, so that no path the system is handed is ever
// longer than one name. Answers the folder reached, its path with links and ".." resolved, and
// the first link met (as the walk named it) that neither this user nor the administrator owns;
// or the system's error.
struct LinkWalk {
    OwnedFd folder;
    std::string real;
    std::string foreign_link;
};

std::expected<LinkWalk, int> walk_checking_links(const std::string& folder_path) {
    const uid_t me = ::geteuid();
    std::vector<std::string> pending;  // components still to walk, the next one last
    auto push_front = [&](std::string_view path) {
        auto parts = components(path);
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) pending.emplace_back(*it);
    };
    auto open_start = [](bool absolute) {
        return OwnedFd(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    };
    const bool absolute = folder_path.starts_with('/');
    OwnedFd at = open_start(absolute);
    if (!at.valid()) return std::unexpected(errno);
    std::vector<std::string> real;  // the components of the folder reached, from the root
    if (!absolute) {
        char here[PATH_MAX];
        if (::getcwd(here, sizeof here) == nullptr) return std::unexpected(errno);
        for (auto part : components(here)) real.emplace_back(part);
    }
    push_front(folder_path);
    std::string walked = absolute ? "/" : "";
    std::string foreign;
    int links = 0;
    while (!pending.empty()) {
        std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == ".") continue;
        std::string here = walked.empty() || walked.ends_with('/') ? walked + name
                                                                   : walked + "/" + name;
        struct stat st;
        if (::fstatat(at.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return std::unexpected(errno);
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMostLinks) return std::unexpected(ELOOP);
            if (foreign.empty() && st.st_uid != me && st.st_uid != 0) foreign = here;
            std::string target(PATH_MAX, '\0');
            const ssize_t n = ::readlinkat(at.get(), name.c_str(), target.data(), target.size());
            if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
                return std::unexpected(n < 0 ? errno : ENAMETOOLONG);
            target.resize(static_cast<std::size_t>(n));
            // The walk goes on where the link leads, and names what it meets from there: from the
            // root for an absolute target, from the link's own folder for a relative one.
            if (target.starts_with('/')) {
                at = open_start(true);
                if (!at.valid()) return std::unexpected(errno);
                real.clear();
                walked = "/";
            }
            push_front(target);
            continue;
        }
        OwnedFd next(
            ::openat(at.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) return std::unexpected(errno);
        at = std::move(next);
        walked = here;
        if (name == "..") {
            if (!real.empty()) real.pop_back();
        } else {
            real.push_back(std::move(name));
        }
    }
    std::string real_path;
    for (const auto& part : real) real_path += "/" + part;
    if (real_path.empty()) real_path = "/";
    return LinkWalk{std::move(at), std::move(real_path), std::move(foreign)};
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
    auto walk = walk_checking_links(parent_path);
    std::optional<Folder> parent;
    std::string real_parent;
    if (parent_path.size() < PATH_MAX) {
        auto resolved = Folder::open(parent_path);
        if (!resolved)
            return std::unexpected(ReachError{ReachFailure::missing, std::strerror(errno)});
        auto resolved_path = resolved->real_path();
        if (!resolved_path)
            return std::unexpected(
                ReachError{ReachFailure::missing, "Cannot read the item's folder"});
        real_parent = std::move(*resolved_path);
        // Opened again by its real path with no link followed on the way, and only kept when
        // that is the very folder the system resolved: every check reads `real_path`, every later
        // step works relative to this descriptor, so a folder on the path swapped for a link
        // meanwhile changes nothing that is measured or moved.
        parent = open_without_links(real_parent);
        if (!parent || !same_folder(*parent, *resolved))
            return std::unexpected(
                ReachError{ReachFailure::changed, "Its folder changed while it was being reached"});
        // The walk that read every link on the way must end in the very folder held too, or the
        // path changed meanwhile.
        struct stat walked {
        }, held{};
        if (!walk || ::fstat(walk->folder.get(), &walked) != 0 ||
            ::fstat(parent->descriptor(), &held) != 0 || walked.st_dev != held.st_dev ||
            walked.st_ino != held.st_ino)
            return std::unexpected(
                ReachError{ReachFailure::changed, "Its folder changed while it was being reached"});
    } else {
        // Longer than the system takes in one piece (a search hit deep in a tree): the folder the
        // walk reached one name at a time is the one held.
        if (!walk)
            return std::unexpected(
                ReachError{ReachFailure::missing, std::strerror(walk.error())});
        parent = Folder::open("/proc/self/fd/" + std::to_string(walk->folder.get()));
        if (!parent)
            return std::unexpected(ReachError{ReachFailure::missing, std::strerror(errno)});
        real_parent = walk->real;
    }
    auto meta = parent->child_metadata(name);
    if (!meta) return std::unexpected(ReachError{ReachFailure::missing, std::strerror(errno)});
    ReachedItem item;
    item.foreign_link = std::move(walk->foreign_link);
    item.name = std::string(name);
    item.real_path = join_path(real_parent, name);
    item.is_folder = meta->kind == EntryKind::folder;
    item.parent = std::move(*parent);
    return item;
}

}  // namespace quillbay::platform
