// Lower-casing for matching names: full Unicode rules over the system's case table, the same
// whatever the user's language settings.

#ifdef _WIN32
#include <windows.h>
#else
#include <clocale>
#endif

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/text_case.hpp"

namespace quillbay {
namespace {

// Runs `check` in the user's own settings and again with Turkish ones (whose I/ı rules must not
// leak in), putting the settings back afterwards.
void in_every_locale(const std::function<void(const std::string& locale)>& check) {
#ifdef _WIN32
    const LCID before = ::GetThreadLocale();
    for (LCID locale :
         {before, MAKELCID(MAKELANGID(LANG_TURKISH, SUBLANG_DEFAULT), SORT_DEFAULT)}) {
        ::SetThreadLocale(locale);
        check(std::to_string(locale));
    }
    ::SetThreadLocale(before);
#else
    const std::string before = std::setlocale(LC_ALL, nullptr);
    check(before);
    // Where the machine has no Turkish locale, the first run is all there is.
    for (const char* turkish : {"tr_TR.UTF-8", "tr_TR.utf8"}) {
        if (std::setlocale(LC_ALL, turkish) == nullptr) continue;
        check(turkish);
        break;
    }
    std::setlocale(LC_ALL, before.c_str());
#endif
}

TEST(LowerCase, FollowsFullUnicodeRulesInEveryLocale) {
    struct Case {
        const char* text;
        const char* lower;
    };
    const Case cases[] = {
        {"ABC xyz 09", "abc xyz 09"},
        {"tab\there", "tab\there"},
        {"\xC3\x84pfel", "\xC3\xA4pfel"},         // Äpfel
        {"\xC4\xB0stanbul", "i\xCC\x87stanbul"},  // İ gains a combining dot
        {"I", "i"},                               // never the Turkish ı
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // ΟΔΟΣ: final ς
        {"\xCE\x9F\xCE\xA3.", "\xCE\xBF\xCF\x82."},  // a full stop ends the word
        {"\xCE\x9F'\xCE\xA3", "\xCE\xBF'\xCF\x82"},  // an apostrophe inside it does not
        {"\xCE\x9F\xCE\xA3'\xCE\x91", "\xCE\xBF\xCF\x83'\xCE\xB1"},  // nor after the Σ
        {"\xCE\xA3", "\xCF\x83"},                                    // a lone Σ is σ
        {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},                    // ΣΑ: σ before a letter
        {"\xD0\x96", "\xD0\xB6"},                                    // Ж
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret 𐐀, past the 16-bit plane
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                                                     // a bad byte reads as U+FFFD
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // no surrogate is a character
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
#ifndef _WIN32
    // Wine's invariant table (the one these tests run on) leaves the capital sharp s as it is.
    all.push_back({"\xE1\xBA\x9E", "\xC3\x9F"});  // ẞ to ß
#endif
    in_every_locale([&](const std::string& locale) {
        for (const auto& c : all)
            EXPECT_EQ(platform::lower_case(c.text), c.lower) << c.text << " in " << locale;
    });
}

TEST(LowerCase, AppendsToWhatIsThere) {
    std::string out = "Prefix/";
    platform::append_lower_case("\xC3\x84pfel", out);
    EXPECT_EQ(out, "Prefix/\xC3\xA4pfel");
}

}  // namespace
}  // namespace quillbay
