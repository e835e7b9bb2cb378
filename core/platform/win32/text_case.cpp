// Lower-casing through the system's invariant-locale case table (LCMapStringEx with
// LCMAP_LOWERCASE), the same in every user locale. That table maps one unit to one, so the two
// full mappings it leaves out are applied here: İ becomes i + U+0307, and a word-final Σ becomes ς.

#include "core/platform/text_case.hpp"

#include <windows.h>

#include <vector>

#include "core/ascii_case.hpp"

namespace quillbay::platform {
namespace {

constexpr char32_t replacement = 0xFFFD;
constexpr char32_t capital_i_with_dot = 0x0130;
constexpr char32_t capital_sigma = 0x03A3;
constexpr char32_t small_sigma = 0x03C3;
constexpr char32_t final_sigma = 0x03C2;
constexpr char32_t combining_dot_above = 0x0307;

// UTF-8 to code points; every byte that starts no valid sequence becomes one U+FFFD.
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    auto follows = [&](std::size_t at) { return at < text.size() && (byte(at) & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = byte(i);
        char32_t cp = replacement;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c < 0xE0 && follows(i + 1)) {
            cp = ((c & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
            len = 2;
        } else if (c >= 0xE0 && c < 0xF0 && follows(i + 1) && follows(i + 2)) {
            cp = ((c & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
            len = 3;
        } else if (c >= 0xF0 && c < 0xF5 && follows(i + 1) && follows(i + 2) && follows(i + 3)) {
            cp = ((c & 0x07u) << 18) | ((byte(i + 1) & 0x3Fu) << 12) |
                 ((byte(i + 2) & 0x3Fu) << 6) | (byte(i + 3) & 0x3Fu);
            len = 4;
        }
        // Overlong forms, surrogates and values past U+10FFFF are no characters.
        const bool valid = (len == 2) ||
                           (len == 3 && cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) ||
                           (len == 4 && cp >= 0x10000 && cp <= 0x10FFFF) || len == 1;
        if (!valid) {
            cp = replacement;
            len = 1;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void append_utf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::wstring utf16_of(char32_t cp) {
    if (cp < 0x10000) return std::wstring(1, static_cast<wchar_t>(cp));
    cp -= 0x10000;
    return {static_cast<wchar_t>(0xD800 + (cp >> 10)), static_cast<wchar_t>(0xDC00 + (cp & 0x3FF))};
}

char32_t code_point_of(std::wstring_view units) {
    if (units.size() == 2)
        return 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) +
               (static_cast<char32_t>(units[1]) - 0xDC00);
    return units.empty() ? replacement : static_cast<char32_t>(units[0]);
}

// The invariant table's lower case of one character.
char32_t lower_of(char32_t cp) {
    const std::wstring in = utf16_of(cp);
    wchar_t out[2];
    const int n = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, in.data(),
                                  static_cast<int>(in.size()), out, 2, nullptr, nullptr, 0);
    if (n != static_cast<int>(in.size())) return cp;
    return code_point_of(std::wstring_view(out, static_cast<std::size_t>(n)));
}

WORD char_type(char32_t cp, DWORD which) {
    const std::wstring in = utf16_of(cp);
    WORD types[2] = {};
    if (!::GetStringTypeW(which, in.data(), static_cast<int>(in.size()), types)) return 0;
    return types[0];
}

bool is_cased(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return (char_type(c, CT_CTYPE1) & (C1_UPPER | C1_LOWER)) != 0 || lower_of(c) != c;
}

bool is_case_ignorable(char32_t c) {
    switch (c) {
        case '\'':
        case '.':
        case ':':
        case 0x00AD:
        case 0x00B7:
        case 0x2018:
        case 0x2019:
        case 0x2024:
        case 0x2027:
        case 0xFE13:
        case 0xFE52:
        case 0xFF07:
        case 0xFF0E:
        case 0xFF1A:
            return true;
        default:
            break;
    }
    if (c < 0x80) return false;
    return (char_type(c, CT_CTYPE3) & (C3_NONSPACING | C3_DIACRITIC)) != 0;
}

// Σ is final when a cased letter comes before it and none after it, case-ignorable characters
// between them not counting.
bool is_final_sigma(const std::vector<char32_t>& chars, std::size_t at) {
    std::size_t i = at;
    bool cased_before = false;
    while (i > 0) {
        const char32_t c = chars[--i];
        if (is_case_ignorable(c)) continue;
        cased_before = is_cased(c);
        break;
    }
    if (!cased_before) return false;
    for (std::size_t j = at + 1; j < chars.size(); ++j) {
        if (is_case_ignorable(chars[j])) continue;
        return !is_cased(chars[j]);
    }
    return true;
}

bool is_ascii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

void append_lower_case(std::string_view text, std::string& out) {
    out.reserve(out.size() + text.size());
    // Most names are ASCII: no table needed.
    if (is_ascii(text)) {
        for (char c : text) out.push_back(ascii_lower(c));
        return;
    }
    const auto chars = code_points(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c < 0x80) {
            out.push_back(ascii_lower(static_cast<char>(c)));
        } else if (c == capital_i_with_dot) {
            out.push_back('i');
            append_utf8(combining_dot_above, out);
        } else if (c == capital_sigma) {
            append_utf8(is_final_sigma(chars, i) ? final_sigma : small_sigma, out);
        } else {
            append_utf8(lower_of(c), out);
        }
    }
}

}  // namespace quillbay::platform
