/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Code points from 0x10000 up become a
 * pair of surrogates and the rest a single unit.
 */
#include "core/text/utf16.hpp"

namespace quillbay {
namespace {

bool is_high_surrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::u16string utf16_from_utf8(std::string_view utf8, Utf8Surrogates surrogates) {
    std::u16string out;
    // Enough for any input, as no UTF-8 sequence gives more units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto step = read_utf8(utf8, i, surrogates);
        char32_t cp = step.code_point;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: its upper ten bits 0x3D give D83D and its lower ten 0x200
            // give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += step.length;
    }
    return out;
}

std::string utf8_from_utf16(std::u16string_view utf16, Utf8Surrogates surrogates) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (is_high_surrogate(utf16[i]) && i + 1 < utf16.size() && is_low_surrogate(utf16[i + 1])) {
            // The reverse sum: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step
            // then skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF && surrogates == Utf8Surrogates::refused) {
            cp = kReplacementCharacter;
        }
        append_utf8(cp, out);
    }
    return out;
}

// Counts without building the string, and must keep the same pair rule as utf16_from_utf8.
std::size_t utf16_length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto step = read_utf8(utf8, i, Utf8Surrogates::kept);
        units += step.code_point >= 0x10000 ? 2 : 1;
        i += step.length;
    }
    return units;
}

}  // namespace quillbay
