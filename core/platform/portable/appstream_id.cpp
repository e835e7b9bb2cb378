/*
 * Accepts an id only when its length, first character and every byte pass, comparing ASCII ranges
 * directly so the locale has no influence.
 */
#include "core/platform/portable/appstream_id.hpp"

namespace quillbay::platform {

bool is_appstream_id(std::string_view id) {
    if (id.empty() || id.size() > 255 || id.front() == '-' || id.front() == '.') return false;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '-' || c == '_' || c == '+';
        if (!ok) return false;
    }
    return true;
}

}  // namespace quillbay::platform
