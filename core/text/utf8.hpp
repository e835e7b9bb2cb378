#pragma once
// UTF-8 to code points and back, for the few places that work character by character.

#include <string>
#include <string_view>
#include <vector>

namespace quillbay {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code points of `text`. Every byte that starts no valid sequence (a stray continuation byte,
// a cut-off sequence, an overlong form, a surrogate, a value past U+10FFFF) becomes one U+FFFD, so
// a bad byte never swallows a good one after it. A NUL is a character like any other.
std::vector<char32_t> utf8_code_points(std::string_view text);

// Appends the UTF-8 form of `cp`, which must be a code point (at most U+10FFFF).
void append_utf8(char32_t cp, std::string& out);

}  // namespace quillbay
