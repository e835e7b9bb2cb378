#pragma once
// The desktop's associations of types with applications: `mimeapps.list` (the user's and the
// system's choices) and `mimeinfo.cache` (what the menu entries of one folder declare).

#include <string>
#include <string_view>
#include <vector>

namespace quillbay::platform {

// What one `mimeapps.list` says about one type, each list in its written order.
struct MimeAppsChoice {
    std::vector<std::string> defaults;  // [Default Applications]
    std::vector<std::string> added;     // [Added Associations]
    std::vector<std::string> removed;   // [Removed Associations]
};

// The desktop file ids a `mimeapps.list` names for `mime_type` (compared without regard to
// ASCII case). Only plain ids ("name.desktop", no folder, no leading dot) are kept.
MimeAppsChoice parse_mime_apps(std::string_view text, std::string_view mime_type);

// The desktop file ids a folder's `mimeinfo.cache` lists for `mime_type`, in written order.
std::vector<std::string> parse_mime_cache(std::string_view text, std::string_view mime_type);

// Whether `id` is a plain desktop file id: a file name ending in ".desktop", nothing before that
// suffix being empty, with no separator, control character or leading dot.
bool is_desktop_file_id(std::string_view id);

}  // namespace quillbay::platform
