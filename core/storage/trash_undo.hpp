#pragma once
// Undoing a removal: each item a move put in the trash goes back to where it was, read from the
// restore record the move wrote, when that place is free.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/json_writer.hpp"
#include "core/platform/trash_bins.hpp"
#include "core/storage/delete_to_trash.hpp"
#include "core/storage/trash_contents.hpp"

namespace quillbay {

// The absolute place a record's path `recorded` names, read as the trash at the volume top `top`
// reads it (empty `top`: the home trash, whose records are absolute). Refused when it is not
// absolute where it must be, leaves the volume, or holds an empty, "." or ".." component.
std::expected<std::string, std::string> recorded_place(std::string_view recorded,
                                                       std::string_view top);

// The answer of `undo_trash`.
struct UndoneTrash {
    std::vector<std::string> restored;  // the places items went back to
    std::vector<TrashProblem> failed;   // the places that could not be given back, and why
};
void write_json(JsonWriter& w, const UndoneTrash& undone);

// Puts back every item of `items` (as a move answered them) that lies in one of `bins`, each
// only when its record still names the place it came from and that place is free.
UndoneTrash undo_trash(const std::vector<TrashedItem>& items, const platform::TrashBins& bins);
// With this user's trash folders now.
UndoneTrash undo_trash(const std::vector<TrashedItem>& items);

}  // namespace quillbay
