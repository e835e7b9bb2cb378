#pragma once
// What an AppStream id may be when the program hands it to the software manager: the one rule
// both for the id a detail offers and for the id the opener accepts.

#include <string_view>

namespace quillbay::platform {

// Letters, digits, ".", "-", "_" and "+", at most 255 bytes, not starting with "-" or ".".
bool is_appstream_id(std::string_view id);

}  // namespace quillbay::platform
