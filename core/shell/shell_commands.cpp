#include "core/shell/shell_commands.hpp"

namespace quillbay {

std::vector<Command> shell_commands() { return {}; }

}  // namespace quillbay
