/*
 * Declares the function that supplies the file search commands.
 */
#pragma once

#include <vector>

#include "core/bridge/command.hpp"

namespace quillbay {

std::vector<Command> search_commands();

}  // namespace quillbay
