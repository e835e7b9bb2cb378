// The code point reader under lower-casing and name matching, held against the JSON writer's own
// idea of valid UTF-8: the two must agree on which bytes are text.

#include <string>

#include "core/bridge/json_writer.hpp"
#include "core/text/utf8.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::as_text(data, size);
    const auto points = utf8_code_points(bytes);
    fuzz::require(points.size() <= bytes.size(), "never more characters than bytes");
    bool replaced = false;
    std::string again;
    for (char32_t c : points) {
        fuzz::require(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF), "every character is a scalar");
        replaced = replaced || c == kReplacementCharacter;
        append_utf8(c, again);
    }
    const bool valid = to_valid_utf8(bytes) == bytes;
    if (valid) fuzz::require(again == bytes, "valid UTF-8 reads as its own characters");
    if (!replaced) fuzz::require(valid, "text read without replacements is valid UTF-8");
    return 0;
}
