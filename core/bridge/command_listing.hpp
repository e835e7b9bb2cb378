#pragma once
// The commands as a shell user reads them: one line each, the name and its JSON object of
// arguments, written from the command table so the listing cannot fall behind it.

#include <string>
#include <vector>

#include "core/bridge/command.hpp"

namespace quillbay {

// `scan_directory {"path": text}`, or the bare name for a command without arguments.
std::string command_synopsis(const Command& command);

// The synopsis, then, for a command whose name alone would mislead here, what it does, in
// parentheses.
std::string command_listing_line(const Command& command);

// Every command's listing line, one a line, in table order, each line ending in a newline.
std::string command_listing(const std::vector<Command>& table);

}  // namespace quillbay
