#pragma once
// What the trash holds and emptying it: the one permanent deletion the program makes, done only
// for the count of items the user confirmed, and only inside this user's trash folders.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "core/bridge/json_writer.hpp"
#include "core/platform/mount_table.hpp"
#include "core/platform/trash_bins.hpp"

namespace quillbay {

struct TrashFolderTotals {
    std::string path;  // the trash folder
    std::uint64_t items = 0;
    std::uint64_t bytes = 0;
};

// A trash folder, or an item in one, left alone, and why.
struct TrashProblem {
    std::string path;
    std::string reason;
};

// The answer of `trash_summary`: every trash folder of this user's together.
struct TrashSummary {
    std::uint64_t items = 0;  // entries in the folders' files/
    std::uint64_t bytes = 0;  // by the program's one size rule; a trashed folder by the trash's
                              // own size cache while that is valid
    std::vector<TrashFolderTotals> folders;
    std::vector<TrashProblem> passed_over;
};
void write_json(JsonWriter& w, const TrashSummary& summary);

// The figures of the open `bins`.
TrashSummary trash_summary(const platform::TrashBins& bins,
                           std::shared_ptr<const platform::MountTable> mounts);
// This user's trash now, on every volume.
TrashSummary trash_summary();

// The answer of `empty_trash`.
struct EmptiedTrash {
    std::uint64_t items = 0;                // items deleted
    std::uint64_t bytes = 0;                // what they measured just before
    std::vector<TrashProblem> failed;       // items and records that could not be deleted
    std::vector<TrashProblem> passed_over;  // trash folders left alone
};
void write_json(JsonWriter& w, const EmptiedTrash& emptied);

// Deletes every item of the `bins` and its restore record (and the records left without an
// item), when they hold exactly `confirmed_items` items: a trash that changed since the user
// was asked is left as it is, with a text saying so.
std::expected<EmptiedTrash, std::string> empty_trash(
    const platform::TrashBins& bins, std::uint64_t confirmed_items,
    std::shared_ptr<const platform::MountTable> mounts);
// This user's trash now, on every volume.
std::expected<EmptiedTrash, std::string> empty_trash(std::uint64_t confirmed_items);

// The text of the refusal when the trash does not hold what the user confirmed.
std::string changed_trash_text(std::uint64_t now, std::uint64_t confirmed);

}  // namespace quillbay
