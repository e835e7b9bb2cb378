/*
 * Declares the function that builds the shell's list of commands.
 */
#pragma once

#include <vector>

#include "core/bridge/command.hpp"

namespace quillbay {

std::vector<Command> shell_commands();

}  // namespace quillbay
