/*
 * Narrows the view without copying, so the result lives only as long as the caller's characters.
 */
#include "core/text/trim_spaces.hpp"

namespace quillbay {

std::string_view trim_spaces(std::string_view text) {
    constexpr std::string_view kSpaces = " \t\n\r\v\f";
    auto first = text.find_first_not_of(kSpaces);
    // Text of white space alone ends here; substr would throw on npos.
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(kSpaces);
    return text.substr(first, last - first + 1);
}

}  // namespace quillbay
