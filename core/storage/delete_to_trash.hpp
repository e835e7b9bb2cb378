#pragma once
// Moving what the user removes to the trash, and counting what that frees.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/json_writer.hpp"
#include "core/platform/path_reach.hpp"
#include "core/platform/trash.hpp"

namespace quillbay {

// One item a move put in the trash, so that the move can be undone from its record: where it was
// and where it went.
struct TrashedItem {
    std::string path;   // where it was: absolute, its folder's links resolved
    std::string trash;  // the trash folder it went to
    std::string name;   // its name in that folder's files/
};

// The answer of `move_to_trash`: what `delete_to_trash` answers, and the entries it made.
struct TrashMove {
    std::uint64_t freed = 0;
    // Every item moved, in order; none where the system files items without saying where.
    std::vector<TrashedItem> moved;
};
void write_json(JsonWriter& w, const TrashMove& move);

// The same as `delete_to_trash`, answering the entries made as well.
std::expected<TrashMove, std::string> move_items_to_trash(const std::vector<std::string>& paths);

// Moves the items to the trash one at a time, in order, each measured just before it goes.
// Answers what that gives back to the disk (a file with several names counts once every name
// it has went, see freed_bytes.hpp), or "Failed to trash {path}: {reason}" at the first
// item that cannot be moved: the items before it are in the trash, the ones after it untouched.
// Every item's refusal is decided before the first one moves.
std::expected<std::uint64_t, std::string> delete_to_trash(const std::vector<std::string>& paths);

// What the trash's refusals are read against, once per command.
struct TrashGuard {
    std::optional<std::string> real_home;  // the home folder, its links resolved
    platform::TrashPlaces places;
};
TrashGuard current_trash_guard();

// Why the item `given`, reached as `item`, must never go to the trash (it names no entry, could
// name several, holds the home folder or the trash, or already lies in a trash), or nothing when
// it may. A missing item (or one whose folder changed as it was reached) is no refusal: it
// fails on its turn, as a move would. Every command
// that moves items to the trash asks this first, for every item, and again on the item it moves.
std::optional<std::string> trash_refusal_for(
    const std::string& given,
    const std::expected<platform::ReachedItem, platform::ReachError>& item,
    const TrashGuard& guard);

}  // namespace quillbay
