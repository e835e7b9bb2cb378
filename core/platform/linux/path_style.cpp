/*
 * Reports to callers that paths on this platform are POSIX style.
 */
#include "core/platform/path_style.hpp"

namespace quillbay::platform {

PathStyle path_style() {
    return PathStyle::posix;
}

}  // namespace quillbay::platform
