#include "core/devjunk/group_junk_items.hpp"

#include <algorithm>

namespace quillbay {

std::vector<JunkGroup> group_junk_items(std::vector<JunkItem> items) {
    std::vector<JunkGroup> groups;
    for (auto& item : items) {
        // A few dozen kinds at most, so a linear search is the simplest that keeps their order.
        auto it = std::ranges::find(groups, item.kind, &JunkGroup::kind);
        if (it == groups.end()) {
            groups.push_back(JunkGroup{item.kind, item.note, item.refetch, 0, {}});
            it = std::prev(groups.end());
        }
        it->total += item.size;
        it->items.push_back(std::move(item));
    }
    for (auto& group : groups) {
        std::ranges::stable_sort(group.items, std::ranges::greater{}, &JunkItem::size);
    }
    std::ranges::stable_sort(groups, std::ranges::greater{}, &JunkGroup::total);
    return groups;
}

}  // namespace quillbay
