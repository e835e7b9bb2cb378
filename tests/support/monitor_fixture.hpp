#pragma once
// The system monitor's commands as the tests call them: a monitor state and a dispatcher over its
// commands, the state outliving the dispatcher.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/system/system_commands.hpp"

namespace quillbay::testing {

struct Monitor {
    explicit Monitor(std::string power_root = "/nonexistent") : state(std::move(power_root)) {}
    MonitorState state;
    Dispatcher dispatcher{system_commands(state)};
    CommandOutcome call(const std::string& name, nlohmann::json args = nlohmann::json::object()) {
        return call_and_wait(dispatcher, name, std::move(args));
    }
};

inline nlohmann::json kill_args(std::uint32_t pid, bool force) {
    return nlohmann::json{{"pid", pid}, {"force", force}};
}

}  // namespace quillbay::testing
