#pragma once
// The arguments of the desktop doors: `quillbay [PATH]` and `quillbay serve [--port N]
// [--no-open] [PATH]`, read the same way on every system.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/loopback_door.hpp"

namespace quillbay {

struct DoorArguments {
    bool serve = false;                 // "serve" came first: the loopback door, never a window
    ServeOptions options;               // its start_path left empty; see `folder`
    std::optional<std::string> folder;  // the folder as given, not yet made absolute
};

// argv[1], when present, is "serve" with its options and an optional folder, or the folder to
// open ("--" first lets it start with "-"). The error is the usage error to report.
std::expected<DoorArguments, std::string> parse_door_arguments(int argc, const char* const* argv);

// The usage error for a folder to open in the window that is not there (or is not a folder).
std::string not_a_folder_text(std::string_view given);

// The URL scheme an argument starts with ("sftp" for "sftp://host/folder"), or nothing. A scheme
// is a letter, then letters, digits, "+", "-" or ".", then ":"; one letter alone is a drive
// ("C:\folder"), not a scheme.
std::optional<std::string_view> url_scheme(std::string_view arg);

}  // namespace quillbay
