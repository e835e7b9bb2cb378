#pragma once
// The envelope of a call as the window and loopback doors receive it: a JSON object with the
// command's name in `cmd` and its arguments in `args`.

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace quillbay {

struct CallEnvelope {
    std::string name;
    nlohmann::json args;  // always an object; {} when the call brought none or null
};

// Reads `call`; the error is the text the door answers a malformed call with.
std::expected<CallEnvelope, std::string> read_call_envelope(nlohmann::json call);

}  // namespace quillbay
