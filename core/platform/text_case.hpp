#pragma once
// Unicode lower-casing for matching names. The rules include no Unicode tables of their own; the
// platform source brings them.

#include <string>
#include <string_view>

namespace quillbay::platform {

// Appends `text` lower-cased with full Unicode rules (İ becomes i + U+0307, a word-final Σ becomes
// ς) to `out`. The mapping is the same in every locale, so a query and a name never disagree
// because of the user's language settings. Bytes that are not valid UTF-8 become U+FFFD.
void append_lower_case(std::string_view text, std::string& out);

inline std::string lower_case(std::string_view text) {
    std::string out;
    append_lower_case(text, out);
    return out;
}

}  // namespace quillbay::platform
