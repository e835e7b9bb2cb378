#pragma once
// The one UTF-8 reader every part of the program uses, and the writer beside it.
//
// Ill-formed text is read the way the common decoders read it: each maximal subpart of an
// ill-formed sequence (the longest start of a well-formed sequence found there, or else a single
// byte) stands for one U+FFFD. So a sequence cut short costs one U+FFFD, a byte that can start
// nothing costs one, and a bad byte never swallows a good one after it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillbay {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Whether a surrogate written as UTF-8 (ED A0..BF xx) is read as that surrogate. Text never holds
// one; only the Windows layer writes them, for names that are not valid UTF-16.
enum class Utf8Surrogates { refused, kept };

// One step through UTF-8 text.
struct Utf8Step {
    char32_t code_point;  // kReplacementCharacter where the bytes are ill-formed
    std::size_t length;   // bytes taken, at least one
    bool valid;           // false for an ill-formed stretch
};

// The character starting at `text[at]` (`at` < `text.size()`).
constexpr Utf8Step read_utf8(std::string_view text, std::size_t at,
                             Utf8Surrogates surrogates = Utf8Surrogates::refused) {
    const auto b0 = static_cast<unsigned char>(text[at]);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t length = 0;
    char32_t cp = 0;
    // The second byte's range depends on the first: it rules out overlong forms, surrogates and
    // values past U+10FFFF, so each of them ends the subpart at its first byte.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0Fu;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED && surrogates == Utf8Surrogates::refused) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07u;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return {kReplacementCharacter, 1, false};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size()) return {kReplacementCharacter, k, false};
        const auto b = static_cast<unsigned char>(text[at + k]);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF))
            return {kReplacementCharacter, k, false};
        cp = (cp << 6) | (b & 0x3Fu);
    }
    return {cp, length, true};
}

// Appends the character starting at `text[at]`, or U+FFFD for an ill-formed stretch there, and
// answers how many bytes it took.
std::size_t append_valid_utf8(std::string_view text, std::size_t at, std::string& out);

// True when `text` is well-formed UTF-8 throughout.
bool is_valid_utf8(std::string_view text);

// The code points of `text`, U+FFFD for each ill-formed stretch. A NUL is a character like any
// other.
std::vector<char32_t> utf8_code_points(std::string_view text);

// The text with every ill-formed stretch replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

// Appends the UTF-8 form of `cp`, which must be a code point (at most U+10FFFF). A surrogate is
// written in the form `Utf8Surrogates::kept` reads back.
void append_utf8(char32_t cp, std::string& out);

}  // namespace quillbay
