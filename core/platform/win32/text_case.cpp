// Lower-casing through the system's invariant-locale case table (LCMapStringEx with
// LCMAP_LOWERCASE), the same in every user locale, with the context rules applied above it.

#include "core/platform/text_case.hpp"

#include <windows.h>

#include <string>
#include <string_view>

#include "core/text/full_lower_case.hpp"
#include "core/text/utf8.hpp"

namespace quillbay::platform {
namespace {

// Above U+FFFF the offset from 0x10000 is split into two 10-bit halves: U+10400 leaves 0x400,
// giving D801 DC00.
std::wstring utf16_of(char32_t cp) {
    if (cp < 0x10000) return std::wstring(1, static_cast<wchar_t>(cp));
    cp -= 0x10000;
    return {static_cast<wchar_t>(0xD800 + (cp >> 10)), static_cast<wchar_t>(0xDC00 + (cp & 0x3FF))};
}

// The reverse of utf16_of: D801 DC28 gives 0x10000 + 0x400 + 0x28, or U+10428. Two units are taken
// to be a surrogate pair without a check.
char32_t code_point_of(std::wstring_view units) {
    if (units.size() == 2)
        return 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) +
               (static_cast<char32_t>(units[1]) - 0xDC00);
    return units.empty() ? kReplacementCharacter : static_cast<char32_t>(units[0]);
}

// The invariant table's lower case of one character.
char32_t lower_of(char32_t cp) {
    const std::wstring in = utf16_of(cp);
    wchar_t out[2];
    const int n = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, in.data(),
                                  static_cast<int>(in.size()), out, 2, nullptr, nullptr, 0);
    // A failed call returns 0, which never equals the input's one or two units, so the character
    // then stays as it was.
    if (n != static_cast<int>(in.size())) return cp;
    return code_point_of(std::wstring_view(out, static_cast<std::size_t>(n)));
}

WORD char_type(char32_t cp, DWORD which) {
    const std::wstring in = utf16_of(cp);
    // The system writes one entry per UTF-16 unit, so a surrogate pair needs two. A failed call
    // yields 0, no flags set.
    WORD types[2] = {};
    if (!::GetStringTypeW(which, in.data(), static_cast<int>(in.size()), types)) return 0;
    return types[0];
}

bool is_cased(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // A character without either case flag still counts as cased when the table changes it.
    return (char_type(c, CT_CTYPE1) & (C1_UPPER | C1_LOWER)) != 0 || lower_of(c) != c;
}

bool is_case_ignorable(char32_t c) {
    if (c == 0x00AD) return true;  // the soft hyphen
    if (c < 0x80) return false;
    return (char_type(c, CT_CTYPE3) & (C3_NONSPACING | C3_DIACRITIC)) != 0;
}

// Filled by position: the two predicates share a signature, so their order matters.
constexpr CharacterCaseTable kInvariantTable{lower_of, is_cased, is_case_ignorable};

}  // namespace

void append_lower_case(std::string_view text, std::string& out) {
    append_full_lower_case(text, kInvariantTable, out);
}

}  // namespace quillbay::platform
