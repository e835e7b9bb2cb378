#pragma once
// Uninstalling: the application's folder and the chosen leftovers go to the trash, one after
// another, after every one of them has passed the removal rule. Nothing is deleted outright.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/app_locations.hpp"

namespace quillbay {

// What the uninstall does to one target; the real steps reach the disk, tests pass their own.
struct UninstallSteps {
    // Why the target may not be removed (the whole text), or nothing when it may.
    std::function<std::optional<std::string>(const std::string&)> refusal;
    // Checks the target once more and moves it: the bytes that frees; nothing when it is gone
    // already (an earlier target took it, or something else did); or why it could not move.
    std::function<std::expected<std::optional<std::uint64_t>, std::string>(const std::string&)>
        move;
    // Why the target lies outside the folders removal is allowed in, or nothing: asked of every
    // target before any other refusal (none: only `refusal` is asked).
    std::function<std::optional<std::string>(const std::string&)> outside{};
};

// The application's folder first (when not empty), then the related paths, repeats kept.
std::vector<std::string> uninstall_targets(const std::string& app_path,
                                           const std::vector<std::string>& related);

// Checks every target, then moves each: the freed bytes, or the first refusal (nothing moved),
// or the list of targets that could not be moved with what the others freed.
std::expected<std::uint64_t, std::string> uninstall_application(
    const std::string& app_path, const std::vector<std::string>& related,
    const UninstallSteps& steps);

// The same on disk, under the removal rule for these places. Each target is reached once for
// its move, checked on where it really lies, and that same entry is measured and moved.
std::expected<std::uint64_t, std::string> uninstall_application(
    const std::string& app_path, const std::vector<std::string>& related,
    const platform::AppLocations& where);

}  // namespace quillbay
