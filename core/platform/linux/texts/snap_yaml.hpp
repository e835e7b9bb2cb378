#pragma once
// A snap's description (meta/snap.yaml): only its top-level name, version and type.

#include <string>
#include <string_view>

namespace quillbay::platform {

struct SnapDescription {
    std::string name;
    std::string version;
    std::string type;  // "app" when the description gives none
};

// Reads the top-level keys (lines that start at the margin); quotes around a value are taken off
// and nested blocks are passed over. What is missing stays empty.
SnapDescription parse_snap_yaml(std::string_view text);

}  // namespace quillbay::platform
