// The JSON writer's strings: every name and path from the disk goes through them to the page.
// Whatever the bytes, the result is one JSON string holding the text with each invalid stretch
// as U+FFFD, and valid UTF-8 comes through unchanged.

#include <string>

#include <nlohmann/json.hpp>

#include "core/bridge/json_writer.hpp"
#include "core/text/utf8.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::as_text(data, size);
    const std::string valid = to_valid_utf8(bytes);
    fuzz::require(to_valid_utf8(valid) == valid, "valid text stays as it is");

    std::string quoted;
    append_json_string(quoted, bytes);
    const auto back = nlohmann::json::parse(quoted, nullptr, false);
    fuzz::require(back.is_string(), "a written string is one JSON string");
    fuzz::require(back.get_ref<const std::string&>() == valid,
                  "a written string reads back as the text made valid");

    // Inside a record, too: the key and the value of a member.
    JsonWriter w;
    w.begin_object().key(bytes).value(bytes).end_object();
    fuzz::require(nlohmann::json::accept(w.str()), "an object with that text is JSON");
    return 0;
}
