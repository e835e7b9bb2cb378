/*
 * Passes the program, the process id in decimal and, when forced, /F to windows_command_line,
 * whose refusal of an unusable program path comes back unchanged.
 */
#include "core/platform/portable/taskkill_command.hpp"

#include <vector>

#include "core/platform/portable/windows_command_line.hpp"

namespace quillbay {

std::optional<std::string> taskkill_command_line(const std::string& program, std::uint32_t pid,
                                                 bool force) {
    std::vector<std::string> argv{program, "/PID", std::to_string(pid)};
    if (force) argv.emplace_back("/F");
    return windows_command_line(argv);
}

}  // namespace quillbay
