#pragma once
// A deployed Flatpak's "metadata" key file: which application it is and what it starts.

#include <optional>
#include <string>
#include <string_view>

namespace quillbay::platform {

struct FlatpakMetadata {
    std::string name;     // the application id
    std::string command;  // the program it starts; empty when not given
};

// The [Application] group's name and command. Nothing when the text has no such group or the
// group names no application (a runtime's metadata has [Runtime] instead).
std::optional<FlatpakMetadata> parse_flatpak_metadata(std::string_view text);

}  // namespace quillbay::platform
