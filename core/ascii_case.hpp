#pragma once
// Lower-casing of ASCII letters only, for names that match without regard to case where only
// ASCII letters can differ: file extensions, fixed folder names, URL schemes, header names.
// Names the user types or reads are lower-cased with full Unicode rules (platform/text_case.hpp).

#include <string>
#include <string_view>

namespace quillbay {

constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

}  // namespace quillbay
