#include "core/commands.hpp"

#include "core/apps/apps_commands.hpp"
#include "core/search/search_commands.hpp"
#include "core/shell/shell_commands.hpp"
#include "core/storage/storage_commands.hpp"
#include "core/system/system_commands.hpp"

namespace quillbay {

MonitorState& monitor_state() {
    static MonitorState state;
    return state;
}

std::vector<Command> command_table() {
    std::vector<Command> table;
    for (auto* part : {&shell_commands, &storage_commands, &search_commands, &apps_commands}) {
        for (auto& c : part()) table.push_back(std::move(c));
    }
    for (auto& c : system_commands(monitor_state())) table.push_back(std::move(c));
    return table;
}

}  // namespace quillbay
