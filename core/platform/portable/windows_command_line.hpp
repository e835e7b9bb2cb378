#pragma once
// A Windows command line from a list of arguments, so that the started program reads back exactly
// these arguments (the rules of CommandLineToArgvW and the C runtime). A program is started with
// such a line and never through a shell, so no text in it can be taken for a command.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillbay {

// One argument after the program's name, quoted only when it has to be: backslashes stay as
// they are unless a quote follows them, where each is doubled.
std::string quote_windows_argument(std::string_view arg);

// The program's name first (read up to the next quote, with no escapes, so it may hold no quote),
// then each argument. Nothing when an argument cannot travel on a command line (a quote in the
// program's name, a NUL anywhere).
std::optional<std::string> windows_command_line(const std::vector<std::string>& argv);

}  // namespace quillbay
