// The page picks its Windows words by this name.

#include "core/platform/system_name.hpp"

namespace quillbay::platform {

std::string_view system_name() {
    return "windows";
}

}  // namespace quillbay::platform
