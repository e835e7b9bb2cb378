/*
 * Turns a raw newest-change time into one fit to show, and tests its age against a limit in days.
 */
#include "core/devjunk/item_age.hpp"

namespace quillbay {

std::optional<std::uint64_t> shown_modified(std::optional<std::int64_t> newest, std::int64_t now) {
    if (!newest || *newest < 0) return std::nullopt;
    return static_cast<std::uint64_t>(now > 0 && *newest > now ? now : *newest);
}

bool older_than(std::optional<std::uint64_t> modified, std::uint32_t days, std::int64_t now) {
    if (!modified || now < 0) return false;
    const auto age = static_cast<std::int64_t>(now) - static_cast<std::int64_t>(*modified);
    // With `days` 1, an age of 86,400 seconds fails and 86,401 passes.
    return age > static_cast<std::int64_t>(days) * 86'400;
}

}  // namespace quillbay
