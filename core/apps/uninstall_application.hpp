#pragma once
// Uninstalling: the application's folder and the chosen leftovers go to the trash, one after
// another, after every one of them has passed the removal rule. Nothing is deleted outright.

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/app_locations.hpp"

namespace quillbay {

// What the uninstall does to one target; the real steps reach the disk, tests pass their own.
struct UninstallSteps {
    std::function<bool(const std::string&)> is_removable;
    std::function<bool(const std::string&)> exists;  // metadata readable, links followed
    std::function<std::uint64_t(const std::string&)> measure;
    std::function<std::expected<void, std::string>(const std::string&)> move_to_trash;
};

// The application's folder first (when not empty), then the related paths, repeats kept.
std::vector<std::string> uninstall_targets(const std::string& app_path,
                                           const std::vector<std::string>& related);

// Checks every target, then moves each: the freed bytes, or the refusal (nothing moved), or the
// list of targets that could not be moved with what the others freed.
std::expected<std::uint64_t, std::string> uninstall_application(
    const std::string& app_path, const std::vector<std::string>& related,
    const UninstallSteps& steps);

// The same on disk, under the removal rule for these places.
std::expected<std::uint64_t, std::string> uninstall_application(
    const std::string& app_path, const std::vector<std::string>& related,
    const platform::AppLocations& where);

}  // namespace quillbay
