#include "core/commands.hpp"

#include "core/apps/apps_commands.hpp"
#include "core/devjunk/devjunk_commands.hpp"
#include "core/search/search_commands.hpp"
#include "core/shell/shell_commands.hpp"
#include "core/storage/storage_commands.hpp"
#include "core/system/system_commands.hpp"

namespace quillbay {

// One line per subsystem.
std::vector<Command> command_table(AppState& state) {
    std::vector<Command> table;
    auto add = [&table](std::vector<Command> part) {
        for (auto& command : part) table.push_back(std::move(command));
    };
    add(shell_commands());
    add(storage_commands());
    add(search_commands());
    add(devjunk_commands());
    add(apps_commands());
    add(system_commands(state.monitor));
    return table;
}

}  // namespace quillbay
