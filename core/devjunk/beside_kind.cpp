#include "core/devjunk/beside_kind.hpp"

namespace quillbay {

BesideKind beside_kind(const platform::Folder& folder, std::string_view name) {
    auto meta = folder.child_metadata(name);
    if (!meta || meta->kind == platform::EntryKind::link || meta->special) return BesideKind::other;
    // A marker the program may not read says nothing it could trust, as when it is missing.
    if (!folder.may_read_child(name)) return BesideKind::other;
    return meta->kind == platform::EntryKind::folder ? BesideKind::folder : BesideKind::file;
}

}  // namespace quillbay
