// The envelope of a call, as the loopback and window doors read a request's body: anything a
// local process sends. A call that reads brings an object of arguments; one that does not has a
// text to answer with.

#include <nlohmann/json.hpp>

#include "core/bridge/call_envelope.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Parsed as the doors parse it: no exceptions, a malformed body becomes a discarded value.
    auto call = read_call_envelope(nlohmann::json::parse(data, data + size, nullptr, false));
    if (call)
        fuzz::require(call->args.is_object(), "a call's arguments are an object");
    else
        fuzz::require(!call.error().empty(), "a refused call is told why");
    return 0;
}
