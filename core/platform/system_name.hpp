#pragma once
// Which desktop system the program runs on, as the page's word sets know it.

#include <string_view>

namespace quillbay::platform {

// "linux", "windows", ...
std::string_view system_name();

}  // namespace quillbay::platform
