#pragma once
// The one rule for names that no walk enters or counts. It belongs to the system's path style:
// on Windows the names are profile compatibility junctions, the recycle bin and the system's
// volume and upgrade folders; on Linux folders of the same names (~/Templates, a package's
// "templates" or "cookies") are ordinary folders with real files, and the mount rules already
// keep the kernel's own file systems out, so no name is skipped there.

#include <string_view>

#include "core/platform/path_style.hpp"

namespace quillbay {

// Whether a walk passes over an entry of this name, neither entering nor counting it. Compared
// after ASCII lower-casing; a name that is not valid UTF-8 is never skipped.
bool is_skipped_entry_name(std::string_view name, platform::PathStyle style);

// The same test with this system's style.
bool is_skipped_entry_name(std::string_view name);

// The same test on a path's last component; a path without one is never skipped.
bool is_skipped_name(std::string_view path);

}  // namespace quillbay
