// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/program_folders.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::vector<ProgramRootEntry> program_root_entries(const std::string&) {
    return {};
}
bool folder_holds_program(const std::string&) {
    return false;
}

}  // namespace quillbay::platform
