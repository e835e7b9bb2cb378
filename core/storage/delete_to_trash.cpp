#include "core/storage/delete_to_trash.hpp"

#include "core/platform/home_folder.hpp"
#include "core/platform/path_reach.hpp"
#include "core/platform/trash.hpp"
#include "core/storage/measure_path.hpp"
#include "core/storage/trash_refusal.hpp"

namespace quillbay {
namespace {

using platform::ReachFailure;

// Why `path` may not go to the trash at all, when it may not.
std::optional<std::string> refusal(
    const std::string& path, const std::expected<platform::ReachedItem, platform::ReachError>& item,
    const std::optional<std::string>& real_home, const platform::TrashPlaces& places) {
    if (!item) {
        switch (item.error().failure) {
            case ReachFailure::no_name:
                return unnamed_item_refusal(path, places.style);
            case ReachFailure::ambiguous:
                return ambiguous_item_refusal(path);
            case ReachFailure::missing:
                return std::nullopt;  // fails on its turn, as a move would
        }
    }
    return trash_refusal(path, item->real_path, real_home, places);
}

}  // namespace

std::optional<std::string> trash_refusal_for(const std::string& path) {
    const auto home = platform::home_folder();
    return refusal(path, platform::reach_item(path),
                   home ? platform::real_path(*home) : std::nullopt, platform::trash_places());
}

std::expected<std::uint64_t, std::string> delete_to_trash(const std::vector<std::string>& paths) {
    const auto places = platform::trash_places();
    const auto home = platform::home_folder();
    const auto real_home = home ? platform::real_path(*home) : std::nullopt;

    // Every path is checked before anything moves, so a list holding one the program must never
    // move (the home folder, the trash itself) moves nothing at all.
    for (const auto& path : paths)
        if (auto refused = refusal(path, platform::reach_item(path), real_home, places))
            return std::unexpected(*refused);

    std::uint64_t total = 0;
    for (const auto& path : paths) {
        // The item is reached once, the system's way, and that same item is measured and moved.
        auto item = platform::reach_item(path);
        if (auto refused = refusal(path, item, real_home, places)) return std::unexpected(*refused);
        if (!item) return std::unexpected("Failed to trash " + path + ": " + item.error().text);
        // Measured first: once moved, the item is no longer there to count.
        std::uint64_t size = measure_entry(item->parent, item->name).size;
        auto moved = platform::move_to_trash(item->real_path);
        if (!moved) return std::unexpected("Failed to trash " + path + ": " + moved.error());
        total += size;
    }
    return total;
}

}  // namespace quillbay
