/*
 * Checks the exact text JsonWriter produces, from single values to nested containers. The first
 * two tests are tables that give each row a fresh writer and compare its whole output. The last
 * drives one writer through a chain of calls and shows that separators and nesting follow from
 * call order alone.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include "core/bridge/json_writer.hpp"

namespace quillbay {
namespace {

// Integers must not pass through a double: 18446744073709551615 would round up to
// 18446744073709551616. JSON has no NaN or infinity, so these become null, as does an empty
// optional.
TEST(JsonWriter, NumbersKeepTheirExactValue) {
    struct Case {
        std::string expected;
        // A function per row keeps the argument's own type, so the matching overload is the one
        // tested. Were 0.1f widened to double first, the shortest exact text would be
        // 0.10000000149011612, not 0.1.
        void (*write)(JsonWriter&);
    };
    const Case cases[] = {
        {"18446744073709551615",
         [](JsonWriter& w) { w.value(std::numeric_limits<std::uint64_t>::max()); }},
        {"-9223372036854775808",
         [](JsonWriter& w) { w.value(std::numeric_limits<std::int64_t>::min()); }},
        {"0.1", [](JsonWriter& w) { w.value(0.1); }},
        {"0.1", [](JsonWriter& w) { w.value(0.1f); }},
        {"1.0", [](JsonWriter& w) { w.value(1.0); }},
        {"-0.0", [](JsonWriter& w) { w.value(-0.0); }},
        {"1e+300", [](JsonWriter& w) { w.value(1e300); }},
        {"33.333332", [](JsonWriter& w) { w.value(33.333332f); }},
        {"null", [](JsonWriter& w) { w.value(std::nan("")); }},
        {"null", [](JsonWriter& w) { w.value(std::numeric_limits<double>::infinity()); }},
        {"null", [](JsonWriter& w) { w.value(-std::numeric_limits<float>::infinity()); }},
        {"null", [](JsonWriter& w) { w.value(std::optional<std::uint64_t>{}); }},
        {"42", [](JsonWriter& w) { w.value(std::optional<std::uint64_t>{42}); }},
    };
    for (const auto& c : cases) {
        JsonWriter w;
        c.write(w);
        EXPECT_EQ(w.str(), c.expected);
    }
}

// Bytes that are not valid UTF-8 become U+FFFD, written here as EF BF BD, and the text around them
// is kept.
TEST(JsonWriter, StringsAreEscapedAndMadeValidUtf8) {
    struct Case {
        std::string in;
        std::string expected;
    };
    // ED may not be followed by A0, so the surrogate row yields three replacements, one per byte.
    // E2 82 is a good start that merely ends early, so it yields one, and the exclamation mark
    // after it survives. The NUL row passes its length, 5, because a plain literal would stop at
    // the NUL.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"quote\" back\\slash", "\"quote\\\" back\\\\slash\""},
        {"tab\tnl\ncr\r", "\"tab\\tnl\\ncr\\r\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x01\x1f", "\"\\u0001\\u001f\""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"bad\xFFname", "\"bad\xEF\xBF\xBDname\""},
        {"cut\xC3", "\"cut\xEF\xBF\xBD\""},
        {"overlong\xC0\xAF", "\"overlong\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate\xED\xA0\x80", "\"surrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        // A sequence cut short is one replacement, whatever its length so far.
        {"euro\xE2\x82!", "\"euro\xEF\xBF\xBD!\""},
        {"smile\xF0\x9F\x98", "\"smile\xEF\xBF\xBD\""},
        // Past U+10FFFF and overlong three-byte forms are wrong from their second byte on.
        {"big\xF4\x90\x80\x80", "\"big\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"long\xE0\x80\xAF", "\"long\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        JsonWriter w;
        w.value(c.in);
        EXPECT_EQ(w.str(), c.expected);
    }
}

// Keys are neither sorted nor regrouped: zeta stays ahead of alpha.
TEST(JsonWriter, MembersComeOutInWrittenOrder) {
    JsonWriter w;
    w.begin_object();
    w.key("zeta").value(true);
    // Each call returns the writer, so the array is filled and closed in one chain, and the object
    // closed at once becomes the element {}.
    w.key("alpha")
        .begin_array()
        .value(std::uint64_t{1})
        .null()
        .begin_object()
        .end_object()
        .end_array();
    w.key("mid").value("x");
    w.end_object();
    EXPECT_EQ(w.str(), R"({"zeta":true,"alpha":[1,null,{}],"mid":"x"})");
}

}  // namespace
}  // namespace quillbay
