/*
 * Lists a folder's entries by name and kind, behind a plain function pointer and context so that
 * the header's templates stay thin. The path form opens the folder and passes it to the
 * open-folder form, which turns the listing's types into entry kinds.
 */
#include "core/platform/portable/folder_names.hpp"

namespace quillbay {
namespace detail {

using platform::EntryKind;
using platform::Folder;
using platform::ListedType;

bool list_folder_names_raw(const std::string& path, bool follow_link, NameFn fn, void* ctx) {
    auto folder = Folder::open(path, follow_link);
    if (!folder) return false;
    return list_open_folder_names_raw(*folder, fn, ctx);
}

bool list_open_folder_names_raw(const Folder& folder_ref, NameFn fn, void* ctx) {
    const Folder* folder = &folder_ref;
    // `fn` runs during the listing, so `ctx` needs to live only until this call returns.
    return folder->list([&](std::string_view name, ListedType type) {
        EntryKind kind = EntryKind::file;
        switch (type) {
            case ListedType::folder:
                kind = EntryKind::folder;
                break;
            case ListedType::link:
                kind = EntryKind::link;
                break;
            case ListedType::other:
                break;
            case ListedType::unknown: {
                // Some network and older file systems leave the type out of the listing.
                auto meta = folder->child_metadata(name);
                // Leaves out this entry alone; the listing goes on with the next.
                if (!meta) return;
                kind = meta->kind;
                break;
            }
        }
        fn(ctx, name, kind);
    });
}

}  // namespace detail
}  // namespace quillbay
