#pragma once
// How this system's paths read, for the rules that depend on it and are tested for both systems
// in either build.

namespace quillbay::platform {

// POSIX ("/" the one root and separator, names compared as bytes) or Windows (drive and share
// roots, a backslash or "/" between names, names compared without case).
enum class PathStyle { posix, windows };

// The style of the system the program runs on.
PathStyle path_style();

}  // namespace quillbay::platform
