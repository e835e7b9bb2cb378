#pragma once
// Reaching the item a path names the way the system does, also when the path arrived as text in
// which names that are not UTF-8 were shown with U+FFFD.

#include <expected>
#include <optional>
#include <string>

#include "core/platform/filesystem.hpp"

namespace quillbay::platform {

// The bytes of the path that reach the item `path` stands for. Unchanged when `path` names an
// item as given, or holds no U+FFFD. Otherwise every component holding U+FFFD that names
// nothing is matched against its folder's listing, with invalid sequences read as U+FFFD, and
// replaced by the one entry that matches; when none or several do, `path` comes back unchanged
// and fails as before.
std::string reachable_path(const std::string& path);

// An item reached the system's way: its parent folder opened by the system (links and ".."
// resolved as the system resolves them) and its own name taken from that folder. The folder is
// held open from then on: what is checked by `real_path` is what is measured and moved through
// `parent`, whatever the path comes to name meanwhile.
struct ReachedItem {
    Folder parent;
    std::string name;        // the entry's name in `parent`, as bytes
    std::string real_path;   // absolute: the parent's real path joined with `name`
    bool is_folder = false;  // a folder that is not a link
    // A link the path passed through on its way to `parent` that belongs to neither this user
    // nor the administrator (the link as the path reached it; empty when there is none). Another
    // user can plant such a link after this user looked, to turn a path found in a folder
    // everyone writes to towards this user's own files: nothing is moved through one.
    std::string foreign_link;
};

enum class ReachFailure {
    missing,    // nothing by that name (the description is in `reach_error_text`)
    no_name,    // the path ends in ".", ".." or names the root: no entry of a parent folder
    ambiguous,  // a component holding U+FFFD could stand for more than one entry
    changed,    // its folder was moved or replaced while it was being reached
};

struct ReachError {
    ReachFailure failure;
    std::string text;  // the system's description, for `missing` and `changed`
};

// Reaches the item of `path`. A component holding U+FFFD must stand for exactly one entry of its
// folder (the entry literally so named included); a trailing separator does not follow a link.
std::expected<ReachedItem, ReachError> reach_item(const std::string& path);

}  // namespace quillbay::platform
