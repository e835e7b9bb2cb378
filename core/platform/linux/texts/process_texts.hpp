#pragma once
// Readers of a process's texts: /proc/[pid]/stat, status and io.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/system_readings.hpp"

namespace quillbay::platform::texts {

// The name is between the first "(" and the last ")", since it may hold blanks and parentheses
// itself; it is both the `name` and the `short_name` of the answer. The state tells a zombie, the
// flags and the parent a kernel thread. Nothing when the line is cut short or malformed.
std::optional<ProcessStat> parse_process_stat(std::string_view text);

// The kernel keeps a process's name in 16 bytes with its terminating NUL.
inline constexpr std::size_t kShortNameBytes = 15;

// The program's file name from the text of /proc/PID/exe's link ("/usr/bin/vim" is "vim"; a
// program whose file was replaced reads "/usr/bin/vim (deleted)", also "vim").
std::string program_file_name(std::string_view exe_link);

// The name to show and protect: the short name when the kernel kept it whole; when it may have
// been cut, the first of the program's file name and the base names of the command line's first
// words (NUL-separated, or blank-separated for a command line rewritten as one title) that begins
// with it; else the short name. A script's short name is its own file name, not the program's
// (the interpreter), so only a name the short one was cut from may stand for it.
std::string full_process_name(std::string_view short_name, std::string_view program_name,
                              std::string_view command_line);
ProcessStatus parse_process_status(std::string_view text);
// rchar and wchar; nothing when either is missing.
std::optional<ProcessIo> parse_process_io(std::string_view text);

}  // namespace quillbay::platform::texts
