/*
 * Checks a call's outer shape before a command is looked up; keys other than `cmd` and `args` are
 * ignored.
 */
#include "core/bridge/call_envelope.hpp"

namespace quillbay {

std::expected<CallEnvelope, std::string> read_call_envelope(nlohmann::json call) {
    if (!call.is_object()) return std::unexpected("A call is a JSON object {cmd, args}");
    auto cmd = call.find("cmd");
    if (cmd == call.end() || !cmd->is_string()) return std::unexpected("A call needs a text `cmd`");
    CallEnvelope envelope{cmd->get<std::string>(), nlohmann::json::object()};
    if (auto args = call.find("args"); args != call.end() && !args->is_null()) {
        if (!args->is_object()) return std::unexpected("A call's `args` is a JSON object");
        // `call` was taken by value, so the arguments move out without a deep copy.
        envelope.args = std::move(*args);
    }
    return envelope;
}

}  // namespace quillbay
