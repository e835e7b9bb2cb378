// Lower-casing through GLib's character tables. g_utf8_strdown would do, but it follows the
// process locale (Turkish and Lithuanian rules once the window toolkit has set it), so the
// locale-free per-character mapping is used, with the context rules applied above it.

#include "core/platform/text_case.hpp"

#include <glib.h>

#include "core/text/full_lower_case.hpp"

namespace quillbay::platform {
namespace {

char32_t lower_of(char32_t c) {
    return g_unichar_tolower(c);
}

bool is_cased(char32_t c) {
    return g_unichar_isupper(c) || g_unichar_islower(c) || g_unichar_istitle(c);
}

bool is_case_ignorable(char32_t c) {
    switch (g_unichar_type(c)) {
        case G_UNICODE_NON_SPACING_MARK:
        case G_UNICODE_ENCLOSING_MARK:
        case G_UNICODE_FORMAT:
        case G_UNICODE_MODIFIER_LETTER:
        case G_UNICODE_MODIFIER_SYMBOL:
            return true;
        default:
            return false;
    }
}

constexpr CharacterCaseTable kGlibTable{lower_of, is_cased, is_case_ignorable};

}  // namespace

void append_lower_case(std::string_view text, std::string& out) {
    append_full_lower_case(text, kGlibTable, out);
}

}  // namespace quillbay::platform
