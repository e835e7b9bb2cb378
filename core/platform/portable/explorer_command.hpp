#pragma once
// The command line that asks File Explorer to show an item selected.

#include <expected>
#include <string>
#include <string_view>

namespace quillbay {

// `explorer /select,"{path}"`: the path, its slashes turned to backslashes, inside double quotes
// so that spaces and commas stay part of it. Explorer and the usual command-line rules both read
// a backslash run right before a closing quote as escapes, so the path's trailing backslashes are
// dropped (one backslash still names the same folder) and the backslashes a root keeps are
// doubled ("C:\\"). A path holding a double quote or a NUL cannot name any Windows item and would
// end the argument early (letting the rest of the text reach Explorer as arguments of its own), so
// it is refused with a text saying why.
std::expected<std::string, std::string> explorer_select_command(std::string_view path);

}  // namespace quillbay
