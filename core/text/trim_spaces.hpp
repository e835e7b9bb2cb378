#pragma once
// Small text helpers the application rules share.

#include <string_view>

namespace quillbay {

// The text without white space (space, tab, line breaks, vertical tab, form feed) at either end.
std::string_view trim_spaces(std::string_view text);

}  // namespace quillbay
