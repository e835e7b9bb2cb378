// Lower-casing names for the search and the leftover match, with the system's case tables: any
// name on the disk. The result is always valid UTF-8, and ASCII stays ASCII, byte for byte.

#include <string>

#include "core/bridge/json_writer.hpp"
#include "core/platform/text_case.hpp"
#include "core/text/utf8.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::as_text(data, size);
    const std::string lower = platform::lower_case(bytes);
    fuzz::require(to_valid_utf8(lower) == lower, "a lower-cased name is valid UTF-8");
    bool ascii = true;
    for (unsigned char c : bytes) ascii = ascii && c < 0x80;
    if (ascii) fuzz::require(lower.size() == bytes.size(), "ASCII keeps its length");
    return 0;
}
