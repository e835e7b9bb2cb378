// The UTF-8 reading and writing that character-by-character work rests on.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/bridge/json_writer.hpp"
#include "core/text/utf16.hpp"
#include "core/text/utf8.hpp"

namespace quillbay {
namespace {

constexpr char32_t R = kReplacementCharacter;

TEST(Utf8CodePoints, EachIllFormedStretchIsOneReplacementAndNeverSwallowsAGoodOne) {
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
        {"a sequence cut off by a good character", "\xE2\x82z", {R, 'z'}},
        {"a sequence cut off by the end", "a\xF0\x9F\x98", {'a', R}},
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

// Ill-formed text, read by every reader of the program alike: the code points, the text made
// valid, the JSON answers and the UTF-16 of Windows calls. Each maximal subpart of an ill-formed
// sequence (the longest start of a well-formed one, else one byte) is one U+FFFD.
TEST(Utf8IllFormed, EveryReaderReplacesEachMaximalSubpartOnce) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string read;  // the characters read, U+FFFD where ill-formed
    };
    const Case cases[] = {
        {"a two-byte sequence cut off", "\xC3", u"\uFFFD"},
        {"a three-byte sequence cut off before a good character", "\xE2\x82!", u"\uFFFD!"},
        {"a three-byte sequence cut off by the end", "x\xE2\x82", u"x\uFFFD"},
        {"a four-byte sequence cut off after two bytes", "\xF0\x9F", u"\uFFFD"},
        {"a four-byte sequence cut off after three bytes", "\xF0\x9F\x98z", u"\uFFFDz"},
        {"a lead byte followed by another lead byte", "\xE2\xC3\xA9", u"\uFFFD\u00E9"},
        {"overlong two bytes (C0, C1 start nothing)", "\xC0\x80\xC1\xBF",
         u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong three bytes, just below U+0800", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"a low surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"just past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"F5 and above start nothing", "\xF5\x80\xF8\xFC\xFE\xFF",
         u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"stray continuation bytes",
         "a\x80\xBF"
         "b",
         u"a\uFFFD\uFFFDb"},
        {"the standard's own example",
         "a\xF1\x80\x80\xE1\x80\xC2"
         "b\x80"
         "c\x80\xBF"
         "d",
         u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
        {"well-formed at every length edge",
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         u"\u007F\u0080\u07FF\u0800\uD7FF\uE000\U00010000\U0010FFFF"},
    };
    for (const auto& c : cases) {
        const std::string valid = utf8_from_utf16(c.read);
        EXPECT_EQ(utf16_from_utf8(c.bytes), c.read) << c.what;
        EXPECT_EQ(to_valid_utf8(c.bytes), valid) << c.what;
        EXPECT_EQ(utf8_code_points(c.bytes), utf8_code_points(valid)) << c.what;
        std::string json;
        append_json_string(json, c.bytes);
        EXPECT_EQ(json, "\"" + valid + "\"") << c.what;
        EXPECT_EQ(utf16_length(c.bytes), utf16_from_utf8(c.bytes, Utf8Surrogates::kept).size())
            << c.what;
        EXPECT_EQ(is_valid_utf8(c.bytes), valid == c.bytes) << c.what;
    }
}

// The Windows layer writes a name that is not valid UTF-16 with its lone surrogates as UTF-8,
// and reads that form back to the very units; text for people shows them as U+FFFD.
TEST(Utf8IllFormed, SurrogatesAreKeptOnlyWhereAsked) {
    const std::u16string lone =
        u"a\xD800"
        u"b\xDC00";
    const std::string exact = utf8_from_utf16(lone, Utf8Surrogates::kept);
    EXPECT_EQ(exact,
              "a\xED\xA0\x80"
              "b\xED\xB0\x80");
    EXPECT_EQ(utf16_from_utf8(exact, Utf8Surrogates::kept), lone);
    EXPECT_EQ(utf16_length(exact), lone.size());
    EXPECT_EQ(utf8_from_utf16(lone),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // A pair stays a pair either way, and a cut-off surrogate is still one U+FFFD.
    EXPECT_EQ(utf8_from_utf16(u"\U0001F4C1", Utf8Surrogates::kept), "\xF0\x9F\x93\x81");
    EXPECT_EQ(utf16_from_utf8("\xED\xA0", Utf8Surrogates::kept), u"\uFFFD");
}

}  // namespace
}  // namespace quillbay
