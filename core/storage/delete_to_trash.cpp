#include "core/storage/delete_to_trash.hpp"

#include "core/platform/home_folder.hpp"
#include "core/platform/real_path.hpp"
#include "core/storage/freed_bytes.hpp"
#include "core/storage/trash_refusal.hpp"

namespace quillbay {

using platform::ReachFailure;

TrashGuard current_trash_guard() {
    const auto home = platform::home_folder();
    return TrashGuard{home ? platform::real_path(*home) : std::nullopt, platform::trash_places()};
}

std::optional<std::string> trash_refusal_for(
    const std::string& given,
    const std::expected<platform::ReachedItem, platform::ReachError>& item,
    const TrashGuard& guard) {
    if (!item) {
        switch (item.error().failure) {
            case ReachFailure::no_name:
                return unnamed_item_refusal(given, guard.places.style);
            case ReachFailure::ambiguous:
                return ambiguous_item_refusal(given);
            case ReachFailure::missing:
            case ReachFailure::changed:
                return std::nullopt;
        }
    }
    if (!item->foreign_link.empty())
        return "Refusing to move " + given + ": a folder on its path, " + item->foreign_link +
               ", is a link owned by another user.";
    return trash_refusal(given, item->real_path, guard.real_home, guard.places);
}

void write_json(JsonWriter& w, const TrashMove& move) {
    w.begin_object();
    w.key("freed").value(move.freed);
    w.key("moved").begin_array();
    for (const auto& item : move.moved) {
        w.begin_object();
        w.key("path").value(item.path);
        w.key("trash").value(item.trash);
        w.key("name").value(item.name);
        w.end_object();
    }
    w.end_array();
    w.end_object();
}

std::expected<std::uint64_t, std::string> delete_to_trash(const std::vector<std::string>& paths) {
    auto moved = move_items_to_trash(paths);
    if (!moved) return std::unexpected(moved.error());
    return moved->freed;
}

std::expected<TrashMove, std::string> move_items_to_trash(const std::vector<std::string>& paths) {
    const TrashGuard guard = current_trash_guard();

    // Every path is checked before anything moves, so a list holding one the program must never
    // move (the home folder, the trash itself) moves nothing at all.
    for (const auto& path : paths)
        if (auto refused = trash_refusal_for(path, platform::reach_item(path), guard))
            return std::unexpected(*refused);

    const auto mounts = platform::MountTable::read();
    FreedBytes freed;
    TrashMove done;
    for (const auto& path : paths) {
        // Reached once more, checked again, and that same item (its folder held open) is
        // measured and moved: nothing that took its path's place since is.
        auto item = platform::reach_item(path);
        if (auto refused = trash_refusal_for(path, item, guard)) return std::unexpected(*refused);
        if (!item) return std::unexpected("Failed to trash " + path + ": " + item.error().text);
        // Measured first: once moved, the item is no longer there to count.
        const HeldBytes held = held_bytes(item->parent, item->name, mounts);
        auto moved = platform::move_to_trash(*item);
        if (!moved) return std::unexpected("Failed to trash " + path + ": " + moved.error());
        done.freed += freed.record(held);
        if (!moved->name.empty())
            done.moved.push_back(
                {item->real_path, std::move(moved->trash), std::move(moved->name)});
    }
    return done;
}

}  // namespace quillbay
