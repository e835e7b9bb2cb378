#pragma once
// The folders the desktop keeps for the user's own files, which no removal may take.

#include <optional>
#include <string>
#include <vector>

namespace quillbay::platform {

// Desktop, Documents, Downloads, Music, Pictures, Public, Templates and Videos, each where
// user-dirs.dirs puts it, else under its English name in `home`; whether there or not. Without a
// home, only the absolute places the file names.
std::vector<std::string> personal_folders(const std::optional<std::string>& home);

}  // namespace quillbay::platform
