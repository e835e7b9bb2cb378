/*
 * Accepts the first line of an answer as a handler's id only when it ends in ".desktop" and holds
 * nothing but ASCII letters, digits, dots, hyphens and underscores.
 */
#include "core/platform/linux/texts/xdg_mime.hpp"

#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform {

std::optional<std::string> default_handler_id(std::string_view answer) {
    std::string_view line = texts::trim(answer.substr(0, answer.find('\n')));
    // The suffix is 8 bytes long, so a bare ".desktop" is refused.
    if (line.size() <= 8 || !line.ends_with(".desktop")) return std::nullopt;
    for (char c : line) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '-' || c == '_';
        if (!ok) return std::nullopt;
    }
    return std::string(line);
}

}  // namespace quillbay::platform
