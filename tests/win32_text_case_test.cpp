// The Win32 lower-casing: the system's invariant case table plus the full mappings it lacks, the
// same whatever the user's locale.

#include <windows.h>

#include <gtest/gtest.h>

#include "core/platform/text_case.hpp"

namespace quillbay {
namespace {

TEST(Win32TextCase, FullUnicodeLowerCaseInEveryLocale) {
    struct Case {
        const char* text;
        const char* lower;
    };
    const Case cases[] = {
        {"ABC xyz 09", "abc xyz 09"},
        {"\xC3\x84pfel", "\xC3\xA4pfel"},         // Äpfel
        {"\xC4\xB0stanbul", "i\xCC\x87stanbul"},  // İ gains a combining dot
        {"I", "i"},                               // never the Turkish ı
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // ΟΔΟΣ: final ς
        {"\xCE\x9F\xCE\xA3.", "\xCE\xBF\xCF\x82."},  // a full stop ends the word
        {"\xCE\xA3", "\xCF\x83"},                    // a lone Σ is σ
        {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},    // ΣΑ: σ before a letter
        {"\xD0\x96", "\xD0\xB6"},                    // Ж
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},    // Deseret 𐐀, past the 16-bit plane
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                                                     // a bad byte reads as U+FFFD
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // no surrogate is a character
    };
    const LCID locales[] = {::GetThreadLocale(),
                            MAKELCID(MAKELANGID(LANG_TURKISH, SUBLANG_DEFAULT), SORT_DEFAULT)};
    const LCID before = ::GetThreadLocale();
    for (LCID locale : locales) {
        ::SetThreadLocale(locale);
        for (const auto& c : cases)
            EXPECT_EQ(platform::lower_case(c.text), c.lower) << c.text << " in locale " << locale;
    }
    ::SetThreadLocale(before);
}

}  // namespace
}  // namespace quillbay
