#include "core/devjunk/one_item_per_tree.hpp"

#include <algorithm>
#include <set>
#include <string_view>

#include "core/apps/path_components.hpp"

namespace quillbay {

std::vector<JunkItem> one_item_per_tree(std::vector<JunkItem> items) {
    // Ordered component by component, a folder comes right before everything inside it, so one
    // look each way finds a kept item holding the path or lying inside it.
    using Components = std::vector<std::string_view>;
    std::set<Components> kept_paths;
    std::vector<JunkItem> kept;
    kept.reserve(items.size());
    for (auto& item : items) {
        // Read where it will stay: a short path's text moves with its item.
        kept.push_back(std::move(item));
        Components parts = path_components(kept.back().path);
        auto next = kept_paths.lower_bound(parts);
        const bool holds_kept = next != kept_paths.end() && next->size() >= parts.size() &&
                                std::equal(parts.begin(), parts.end(), next->begin());
        bool inside_kept = false;
        if (next != kept_paths.begin()) {
            const Components& before = *std::prev(next);
            inside_kept = before.size() < parts.size() &&
                          std::equal(before.begin(), before.end(), parts.begin());
        }
        if (holds_kept || inside_kept) {
            kept.pop_back();
            continue;
        }
        kept_paths.insert(std::move(parts));
    }
    return kept;
}

}  // namespace quillbay
