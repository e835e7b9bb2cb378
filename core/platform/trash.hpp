#pragma once
// The trash: the one place the program sends what the user removes, so it can be restored.

#include <expected>
#include <string>

#include "core/platform/path_reach.hpp"
#include "core/platform/path_style.hpp"

namespace quillbay::platform {

// Where a move put an item: the trash folder (holding files/ and info/) and the item's name in
// its files/. Empty where the system files the item itself and does not say where (Windows).
struct TrashedAt {
    std::string trash;
    std::string name;
};

// Moves the reached item (a link itself, never its target) to the user's trash, from where any
// file manager can restore it. The item moved is the entry `item.name` of the folder held in
// `item.parent`, the one its checks were made on, never whatever a path names by the time of the
// move. Never deletes: where no trash can take the item, it stays and the answer says why.
std::expected<TrashedAt, std::string> move_to_trash(const ReachedItem& item);

// This user's trash folders, for telling whether an item already lies in one.
struct TrashPlaces {
    std::string home_trash;  // the home trash, absolute, its links resolved where it exists;
                             // empty where the trash lives on each volume only (Windows)
    // The trash folder a volume holds: this user's ".Trash-1000", or the Recycle Bin's
    // "$Recycle.Bin" (shared by every user of the drive).
    std::string volume_trash;
    std::string shared_trash_user;  // this user's folder in a volume's shared ".Trash" ("1000");
                                    // empty where there is none (Windows)
    PathStyle style = PathStyle::posix;
};
TrashPlaces trash_places();

}  // namespace quillbay::platform
