#pragma once
// How a path given in either slash style becomes the form the Windows file calls take. Plain text
// rules, so both builds test them; the Win32 layer converts the result to UTF-16.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillbay {

// From this many UTF-16 units on, a path needs the long form: folders are refused by the plain
// form past MAX_PATH (260) less room for an 8.3 name (12).
inline constexpr std::size_t long_path_from = 248;

// What the start of a Windows path (with backslashes) says about where it leads.
enum class WindowsPathKind {
    drive_absolute,  // C:\folder
    drive_relative,  // C:folder (relative to that drive's current folder)
    rooted,          // \folder (the current drive's root)
    unc,             // \\server\share\folder
    device,          // \\?\... or \\.\...: taken exactly as written
    relative,        // folder\name
};

WindowsPathKind windows_path_kind(std::string_view path);

// Every "/" becomes "\", and runs of separators become one (the leading pair of a UNC path stays).
// A path in the \\?\ or \\.\ form is taken exactly as written apart from its slashes.
std::string windows_separators(std::string_view path);

// The path a Win32 call takes: separators as above, a bare drive ("C:") as its root ("C:\"), and
// an absolute path from `long_path_from` units on in the long form: "." and ".." resolved by the
// text (the long form no longer does it), then "\\?\C:\..." or "\\?\UNC\server\share\...".
std::string windows_call_path(std::string_view path);

// The plain form of a path in the long form ("\\?\C:\x" -> "C:\x", "\\?\UNC\s\h" -> "\\s\h"),
// or the path itself when it has no such prefix or no plain form ("\\?\Volume{...}\").
std::string windows_plain_path(std::string_view path);

// How much of the path names its root, which no folder lists: "C:\\", "\\\\server\\share",
// "\\\\?\\C:\\", "\\\\?\\Volume{...}"; 0 for a relative path.
std::size_t windows_root_length(std::string_view path);

// The last component of a path in either slash style, trailing separators and "." components
// aside; "" when it has none (a drive root, a share, "..").
std::string_view windows_last_component(std::string_view path);

}  // namespace quillbay
