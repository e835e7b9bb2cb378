// The UTF-8 reading and writing that character-by-character work rests on.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/utf8.hpp"

namespace quillbay {
namespace {

constexpr char32_t R = kReplacementCharacter;

TEST(Utf8CodePoints, EveryBadByteIsOneReplacementAndNeverSwallowsAGoodOne) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<char32_t> code_points;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"ASCII with a NUL inside", std::string("a\0b", 3), {'a', 0, 'b'}},
        {"two, three and four bytes",
         "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",
         {0xE4, 0x20AC, 0x1F600}},
        {"the largest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"a stray continuation byte", "a\x80z", {'a', R, 'z'}},
        {"a sequence cut off by a good character", "\xE2\x82z", {R, R, 'z'}},
        {"a sequence cut off by the end", "a\xF0\x9F\x98", {'a', R, R, R}},
        {"overlong forms", "\xC0\x80\xE0\x80\xAF", {R, R, R, R, R}},
        {"a surrogate written as UTF-8", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"bytes that start nothing", "\xFE\xFF", {R, R}},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_code_points(c.text), c.code_points) << c.what;
}

TEST(Utf8CodePoints, WritingReadsBackAtEveryLengthBoundary) {
    for (char32_t cp : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
        std::string text = "<";
        append_utf8(cp, text);
        text += ">";
        EXPECT_EQ(utf8_code_points(text), (std::vector<char32_t>{'<', cp, '>'}))
            << static_cast<std::uint32_t>(cp);
    }
    std::string euro;
    append_utf8(0x20AC, euro);
    EXPECT_EQ(euro, "\xE2\x82\xAC");
}

}  // namespace
}  // namespace quillbay
