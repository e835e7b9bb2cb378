/*
 * Tells whether a named entry is a file, a folder or neither, directly in an open folder or at a
 * path below one of its children.
 */
#include "core/devjunk/beside_kind.hpp"

namespace quillbay {

BesideKind beside_kind(const platform::Folder& folder, std::string_view name) {
    auto meta = folder.child_metadata(name);
    if (!meta || meta->kind == platform::EntryKind::link || meta->special) return BesideKind::other;
    // A marker the program may not read says nothing it could trust, as when it is missing.
    if (!folder.may_read_child(name)) return BesideKind::other;
    return meta->kind == platform::EntryKind::folder ? BesideKind::folder : BesideKind::file;
}

BesideEntry inside_entry(const platform::Folder& folder, std::string_view candidate,
                         std::string_view path, bool same_mount) {
    BesideEntry found{path, BesideKind::other, 0};
    auto at = folder.open_child(candidate, same_mount);
    std::string_view rest = path;
    // For "a/b/c" this opens "a", then "b", and leaves "c" in `rest`; a step that cannot be opened
    // ends the walk.
    for (auto slash = rest.find('/'); at && slash != std::string_view::npos;
         slash = rest.find('/')) {
        // `same_mount` governs only the step into the candidate; deeper steps always pass true.
        at = at->open_child(rest.substr(0, slash), /*same_mount=*/true);
        rest = rest.substr(slash + 1);
    }
    if (!at) return found;
    auto meta = at->child_metadata(rest);
    if (!meta) return found;
    found.kind = beside_kind(*at, rest);
    found.length = meta->length;
    return found;
}

}  // namespace quillbay
