// The argument reader: every key the commands read, and every key the call brings, asked for as
// each kind of value. Its error texts quote what came, and travel back to the page as JSON.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/bridge/command.hpp"
#include "core/bridge/json_writer.hpp"
#include "core/text/utf8.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

namespace {

template <class Answer>
void check_error(const Answer& answer) {
    if (answer) return;
    const std::string& error = answer.error();
    fuzz::require(!error.empty(), "an argument error says something");
    fuzz::require(to_valid_utf8(error) == error, "an argument error is UTF-8 text");
    std::string quoted;
    append_json_string(quoted, error);
    auto back = nlohmann::json::parse(quoted, nullptr, false);
    fuzz::require(back.is_string() && back.get_ref<const std::string&>() == error,
                  "an argument error survives the trip to the page");
}

void read_all_ways(const CommandArgs& args, const std::string& key) {
    check_error(args.text(key));
    check_error(args.texts(key));
    check_error(args.u32(key));
    check_error(args.boolean(key));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    const CommandArgs args("probe", json);
    for (const char* key :
         {"path", "paths", "relatedPaths", "appPath", "query", "scope", "root", "pid", "force"})
        read_all_ways(args, key);
    if (json.is_object())
        for (const auto& item : json.items()) read_all_ways(args, item.key());
    return 0;
}
