// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/text_case.hpp"

namespace quillbay::platform {

void append_lower_case(std::string_view text, std::string& out) { out.append(text); }

}  // namespace quillbay::platform
