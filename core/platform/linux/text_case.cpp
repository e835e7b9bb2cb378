// Lower-casing through GLib's character tables. g_utf8_strdown would do, but it follows the
// process locale (Turkish and Lithuanian rules once the window toolkit has set it), so the
// locale-free per-character mapping is applied here with the two context rules it leaves out.

#include "core/platform/text_case.hpp"

#include <glib.h>

#include <vector>

#include "core/ascii_case.hpp"

namespace quillbay::platform {
namespace {

constexpr gunichar kReplacement = 0xFFFD;
constexpr gunichar kCapitalIWithDot = 0x0130;
constexpr gunichar kCapitalSigma = 0x03A3;
constexpr gunichar kSmallSigma = 0x03C3;
constexpr gunichar kFinalSigma = 0x03C2;
constexpr gunichar kCombiningDotAbove = 0x0307;

bool is_cased(gunichar c) {
    return g_unichar_isupper(c) || g_unichar_islower(c) || g_unichar_istitle(c);
}

bool is_case_ignorable(gunichar c) {
    switch (g_unichar_type(c)) {
        case G_UNICODE_NON_SPACING_MARK:
        case G_UNICODE_ENCLOSING_MARK:
        case G_UNICODE_FORMAT:
        case G_UNICODE_MODIFIER_LETTER:
        case G_UNICODE_MODIFIER_SYMBOL:
            return true;
        default:
            break;
    }
    switch (c) {
        case '\'':
        case '.':
        case ':':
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
            return false;
    }
}

// Σ is final when a cased letter comes before it and none after it, case-ignorable characters
// between them not counting.
bool is_final_sigma(const std::vector<gunichar>& chars, std::size_t at) {
    std::size_t i = at;
    bool cased_before = false;
    while (i > 0) {
        gunichar c = chars[--i];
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

void append_char(gunichar c, std::string& out) {
    char buf[6];
    out.append(buf, static_cast<std::size_t>(g_unichar_to_utf8(c, buf)));
}

}  // namespace

void append_lower_case(std::string_view text, std::string& out) {
    out.reserve(out.size() + text.size());
    std::vector<gunichar> chars;
    chars.reserve(text.size());
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            // One replacement per bad byte keeps the walk simple and never swallows a good one.
            chars.push_back(kReplacement);
            ++p;
            continue;
        }
        // A NUL inside the text is a character like any other here.
        chars.push_back(c);
        p += c == 0 ? 1 : g_utf8_skip[static_cast<unsigned char>(*p)];
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
        gunichar c = chars[i];
        if (c < 0x80) {
            out.push_back(ascii_lower(static_cast<char>(c)));
        } else if (c == kCapitalIWithDot) {
            out.push_back('i');
            append_char(kCombiningDotAbove, out);
        } else if (c == kCapitalSigma) {
            append_char(is_final_sigma(chars, i) ? kFinalSigma : kSmallSigma, out);
        } else {
            append_char(g_unichar_tolower(c), out);
        }
    }
}

}  // namespace quillbay::platform
