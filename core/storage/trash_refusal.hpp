#pragma once
// The items the move to the trash refuses before touching anything: those whose move would take
// the user's home or the trash itself with it, and those already in a trash. Paths read as the
// places' style says, so the Windows rules are checked on any system.

#include <optional>
#include <string>
#include <string_view>

#include "core/platform/trash.hpp"

namespace quillbay {

// The refusal for a path that names no entry of a folder: empty, ending in "." or "..", or a
// root ("/"; on Windows a drive or share root such as "C:\").
std::string unnamed_item_refusal(std::string_view given,
                                 platform::PathStyle style = platform::PathStyle::posix);

// The refusal for the item `given` reached at `real_path` (absolute; its folder's links and ".."
// resolved), or nothing when it may move. `real_home` is the home folder resolved likewise.
std::optional<std::string> trash_refusal(std::string_view given, std::string_view real_path,
                                         const std::optional<std::string>& real_home,
                                         const platform::TrashPlaces& places);

// The text for a path holding U+FFFD that could name more than one entry.
std::string ambiguous_item_refusal(std::string_view given);

}  // namespace quillbay
