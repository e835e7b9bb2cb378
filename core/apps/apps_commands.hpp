#pragma once

#include <vector>

#include "core/bridge/command.hpp"

namespace quillbay {

// list_applications, application_detail, uninstall_application, application_icons.
std::vector<Command> apps_commands();

}  // namespace quillbay
