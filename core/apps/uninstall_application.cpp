#include "core/apps/uninstall_application.hpp"

#include "core/apps/offer_entries.hpp"
#include "core/apps/removal_rule.hpp"
#include "core/platform/entry_holders.hpp"
#include "core/platform/path_reach.hpp"
#include "core/platform/trash.hpp"
#include "core/storage/freed_bytes.hpp"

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
    // Every refusal is decided before anything moves: a list holding one target that must stay
    // moves nothing at all, wherever that target stands in it. The safety rule's refusal of a
    // target outside the allowed folders comes first for all of them, then every other one.
    if (steps.outside)
        for (const auto& t : targets)
            if (auto refused = steps.outside(t)) return std::unexpected(*refused);
    for (const auto& t : targets)
        if (auto refused = steps.refusal(t)) return std::unexpected(*refused);
    std::uint64_t freed = 0;
    std::string failures;
    for (const auto& t : targets) {
        auto moved = steps.move(t);
        if (moved) {
            freed += moved->value_or(0);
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
    const auto targets = uninstall_targets(app_path, related);
    UninstallSteps steps;
    const auto mounts = platform::MountTable::read();
    FreedBytes freed;
    steps.outside = [&](const std::string& t) -> std::optional<std::string> {
        auto item = platform::reach_item(t);
        if (!item && item.error().failure == platform::ReachFailure::missing)
            return outside_refusal(t);
        if (item && removal_verdict(item->real_path, folders) == RemovalVerdict::outside)
            return outside_refusal(t);
        return std::nullopt;
    };
    // Decided again by the offer rule on what each target is now (its owner, its folder, what
    // holds it), with one look through the process table for all of them.
    std::optional<std::vector<std::optional<platform::ProcessHolding>>> holders;
    std::vector<std::string> held_paths;
    steps.refusal = [&](const std::string& t) -> std::optional<std::string> {
        auto item = platform::reach_item(t);
        if (auto refused = removal_refusal(t, item, folders)) return refused;
        auto facts = offer_facts(t, item, folders);
        if (!holders) {
            std::vector<std::string> reached;
            for (const auto& each : targets)
                if (auto at = platform::reach_item(each)) reached.push_back(at->real_path);
            holders = platform::entry_holders(reached);
            held_paths = std::move(reached);
        }
        for (std::size_t i = 0; i < held_paths.size(); ++i)
            if (item && held_paths[i] == item->real_path && (*holders)[i])
                facts.holder = EntryHolder{(*holders)[i]->pid, (*holders)[i]->name};
        return taking_refusal(t, facts);
    };
    steps.move =
        [&](const std::string& t) -> std::expected<std::optional<std::uint64_t>, std::string> {
        auto item = platform::reach_item(t);
        if (!item && item.error().failure == platform::ReachFailure::missing) return std::nullopt;
        if (!item && item.error().failure == platform::ReachFailure::changed)
            return std::unexpected(item.error().text);
        // Checked again on the item about to move: whatever took the target's place since the
        // first check is judged by where it really lies.
        auto refused = removal_refusal(t, item, folders);
        if (!refused) refused = taking_refusal(t, offer_facts(t, item, folders));
        if (refused) {
            if (refused->ends_with('.')) refused->pop_back();
            return std::unexpected(*refused);
        }
        // Measured first: once moved, the item is no longer there to count.
        // A file with several names is freed once the last of them goes, by this target or an
        // earlier one; a target that fails to move frees nothing.
        const HeldBytes held = held_bytes(item->parent, item->name, mounts);
        auto moved = platform::move_to_trash(*item);
        if (!moved) return std::unexpected(moved.error());
        return freed.record(held);
    };
    return uninstall_application(app_path, related, steps);
}

}  // namespace quillbay
