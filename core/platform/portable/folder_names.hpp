#pragma once
// A name-only folder listing for walks that read no metadata per entry: each entry comes with
// what it is, taken from the platform's listing itself. Only an entry the listing cannot type
// costs one metadata read.

#include <string>
#include <string_view>
#include <type_traits>

#include "core/platform/filesystem.hpp"

namespace quillbay {

// Lists the folder at `path` and calls `visit(name, kind)` for every entry but "." and "..", in
// listing order; `kind` is never read through a link. `follow_link` lets the path itself be a
// link (a folder the user named); a folder reached by a walk is never opened through one.
// Entries whose kind cannot be read are passed over. False when the folder cannot be listed.
template <class Visit>
bool list_folder_names(const std::string& path, bool follow_link, Visit&& visit);

// The same for a folder already open.
template <class Visit>
bool list_folder_names(const platform::Folder& folder, Visit&& visit);

namespace detail {
using NameFn = void (*)(void* ctx, std::string_view name, platform::EntryKind kind);
bool list_folder_names_raw(const std::string& path, bool follow_link, NameFn fn, void* ctx);
bool list_open_folder_names_raw(const platform::Folder& folder, NameFn fn, void* ctx);
}  // namespace detail

template <class Visit>
bool list_folder_names(const platform::Folder& folder, Visit&& visit) {
    return detail::list_open_folder_names_raw(
        folder,
        [](void* ctx, std::string_view name, platform::EntryKind kind) {
            (*static_cast<std::remove_reference_t<Visit>*>(ctx))(name, kind);
        },
        &visit);
}

template <class Visit>
bool list_folder_names(const std::string& path, bool follow_link, Visit&& visit) {
    return detail::list_folder_names_raw(
        path, follow_link,
        [](void* ctx, std::string_view name, platform::EntryKind kind) {
            (*static_cast<std::remove_reference_t<Visit>*>(ctx))(name, kind);
        },
        &visit);
}

}  // namespace quillbay
