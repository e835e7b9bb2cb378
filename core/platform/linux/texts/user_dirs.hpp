#pragma once
// The desktop's user folders file (user-dirs.dirs): where Downloads, Desktop and the others
// really are, in the user's own language.

#include <optional>
#include <string>
#include <string_view>

namespace quillbay::platform {

// The folders the file names; nothing where it names none (or names it unusably).
struct UserDirs {
    std::optional<std::string> desktop;
    std::optional<std::string> download;
    std::optional<std::string> documents;
    std::optional<std::string> videos;
    std::optional<std::string> pictures;
    std::optional<std::string> music;
    std::optional<std::string> public_share;
    std::optional<std::string> templates;
};

// Reads the file's `XDG_<NAME>_DIR="…"` lines. A value is "$HOME/…" (made absolute with `home`) or
// an absolute path; backslash escapes are undone, comments and other lines are passed over, and a
// relative value is left out. Never fails.
UserDirs parse_user_dirs(std::string_view text, std::string_view home);

}  // namespace quillbay::platform
