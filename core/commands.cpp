/*
 * Joins the command lists of four subsystems into one table; shell commands come first and devjunk
 * commands last, and listings keep that order.
 */
#include "core/commands.hpp"

#include "core/devjunk/devjunk_commands.hpp"
#include "core/search/search_commands.hpp"
#include "core/shell/shell_commands.hpp"
#include "core/storage/storage_commands.hpp"

namespace quillbay {

std::vector<Command> command_table() {
    std::vector<Command> table;
    for (auto* part : {&shell_commands, &storage_commands, &search_commands, &devjunk_commands}) {
        for (auto& c : part()) table.push_back(std::move(c));
    }
    return table;
}

}  // namespace quillbay
