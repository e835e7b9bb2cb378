#pragma once
// The arguments of the desktop doors: `quillbay [PATH]` and `quillbay serve [--port N]
// [--no-open] [PATH]`, read the same way on every system.

#include <expected>
#include <optional>
#include <string>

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

}  // namespace quillbay
