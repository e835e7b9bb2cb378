#pragma once
// The command line that stops a process on Windows with the system's own taskkill.

#include <cstdint>
#include <optional>
#include <string>

namespace quillbay {

// `taskkill /PID {pid}` asks: taskkill sends the close message to the process's windows, as
// closing them by hand would, and a process without windows keeps running. With `force` it is
// `taskkill /PID {pid} /F`, which ends the process at once. `program` is taskkill's full path;
// nothing when it cannot travel on a command line.
std::optional<std::string> taskkill_command_line(const std::string& program, std::uint32_t pid,
                                                 bool force);

}  // namespace quillbay
