#include "core/search/search_commands.hpp"

namespace quillbay {

std::vector<Command> search_commands() { return {}; }

}  // namespace quillbay
