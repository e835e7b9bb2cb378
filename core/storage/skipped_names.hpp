#pragma once

#include <string_view>

namespace quillbay {

// Folder names that no walk enters or counts: profile compatibility junctions, the recycle bin,
// the system's volume and upgrade folders. Compared with the path's last component after ASCII
// lower-casing; a path without a last component, or one that is not valid UTF-8, is never skipped.
bool is_skipped_name(std::string_view path);

// The same test on a bare entry name.
bool is_skipped_entry_name(std::string_view name);

}  // namespace quillbay
