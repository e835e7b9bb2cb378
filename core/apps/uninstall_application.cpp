#include "core/apps/uninstall_application.hpp"

#include "core/apps/removal_rule.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/trash.hpp"
#include "core/storage/delete_to_trash.hpp"
#include "core/storage/measure_path.hpp"

namespace quillbay {

std::vector<std::string> uninstall_targets(const std::string& app_path,
                                           const std::vector<std::string>& related) {
    std::vector<std::string> targets;
    if (!app_path.empty()) targets.push_back(app_path);
    targets.insert(targets.end(), related.begin(), related.end());
    return targets;
}

std::expected<std::uint64_t, std::string> uninstall_application(
    const std::string& app_path, const std::vector<std::string>& related,
    const UninstallSteps& steps) {
    auto targets = uninstall_targets(app_path, related);
    if (targets.empty()) return std::unexpected(std::string("Nothing to remove."));
    for (const auto& t : targets) {
        if (!steps.is_removable(t))
            return std::unexpected("Refusing to remove " + t +
                                   ": it is outside the program and app data folders.");
    }
    std::uint64_t freed = 0;
    std::string failures;
    for (const auto& t : targets) {
        // Gone already (an earlier target took it, or something else did): nothing to free.
        if (!steps.exists(t)) continue;
        std::uint64_t bytes = steps.measure(t);
        auto moved = steps.move_to_trash(t);
        if (moved) {
            freed += bytes;
        } else {
            if (!failures.empty()) failures += '\n';
            failures += t + ": " + moved.error() + ". Close the application if it is running.";
        }
    }
    if (failures.empty()) return freed;
    return std::unexpected("Freed " + std::to_string(freed) +
                           " bytes, but these could not be removed:\n" + failures);
}

std::expected<std::uint64_t, std::string> uninstall_application(
    const std::string& app_path, const std::vector<std::string>& related,
    const platform::AppLocations& where) {
    const RemovalFolders folders = removal_folders(where);
    UninstallSteps steps;
    steps.is_removable = [&](const std::string& p) { return is_removable(p, folders); };
    steps.exists = [](const std::string& p) {
        return platform::path_metadata(p, true).has_value();
    };
    steps.measure = [](const std::string& p) { return measure_path(p).size; };
    steps.move_to_trash = [&](const std::string& p) -> std::expected<void, std::string> {
        // Checked again just before the move: the path may have been swapped for a link to
        // somewhere else since the first check.
        if (!is_removable(p, folders))
            return std::unexpected(std::string("it is no longer inside the allowed folders"));
        // The trash's own refusals hold here too: a home folder that happens to lie below an
        // allowed folder, or anything holding the trash, never moves.
        if (auto refused = trash_refusal_for(p)) {
            if (refused->ends_with('.')) refused->pop_back();
            return std::unexpected(*refused);
        }
        return platform::move_to_trash(p);
    };
    return uninstall_application(app_path, related, steps);
}

}  // namespace quillbay
