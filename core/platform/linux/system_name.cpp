/*
 * Answers with a string literal, so the returned view stays valid.
 */
#include "core/platform/system_name.hpp"

namespace quillbay::platform {

std::string_view system_name() {
    return "linux";
}

}  // namespace quillbay::platform
