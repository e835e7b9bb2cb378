/*
 * Matches a single entry name against a fixed list, under the Windows path style only; the shorter
 * overloads supply the system's style or first cut the last component from a path.
 */
#include "core/walk/skip_rule.hpp"

#include <algorithm>
#include <array>

#include "core/ascii_case.hpp"
#include "core/platform/filesystem.hpp"

namespace quillbay {
namespace {

// Entries must be lower case and 6 to 25 bytes long, as "recent" and "system volume information"
// are at the two ends, or they would never match.
constexpr std::array<std::string_view, 14> kSkippedOnWindows = {
    "recent",         "sendto",           "cookies",      "nethood",
    "printhood",      "templates",        "start menu",   "my documents",
    "local settings", "application data", "$recycle.bin", "system volume information",
    "$windows.~ws",   "$windows.~bt"};

// Folds only `name`: "SendTo" equals "sendto", while a capital in `lower` would match nothing.
bool equals_ascii_lower(std::string_view name, std::string_view lower) {
    return std::ranges::equal(name, lower, {}, [](char c) { return ascii_lower(c); });
}

}  // namespace

bool is_skipped_entry_name(std::string_view name, platform::PathStyle style) {
    if (style != platform::PathStyle::windows) return false;
    // Cheap pre-check: every skipped name is 6 to 25 bytes long.
    if (name.size() < 6 || name.size() > 25) return false;
    for (auto skipped : kSkippedOnWindows)
        if (equals_ascii_lower(name, skipped)) return true;  // ASCII only, so valid UTF-8
    return false;
}

bool is_skipped_entry_name(std::string_view name) {
    return is_skipped_entry_name(name, platform::path_style());
}

bool is_skipped_name(std::string_view path) {
    auto name = platform::last_component(path);
    return !name.empty() && is_skipped_entry_name(name);
}

}  // namespace quillbay
