#pragma once
// What the trash holds, putting an item back from it, and the only permanent deletion the
// program makes: emptying it. Everything here works inside this user's own trash folders,
// through the folders opened and checked once, never through a link.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/filesystem.hpp"
#include "core/platform/mount_table.hpp"

namespace quillbay::platform {

// One trash folder of this user's, open: the items in `files`, their restore records in `info`.
struct TrashBin {
    std::string path;  // the trash folder itself (holding files/ and info/)
    // The top folder of the volume whose records' relative paths start there; empty for the
    // home trash, whose records hold absolute paths.
    std::string top;
    Folder files;
    Folder info;
};

// A trash folder that was found but not used, and why.
struct PassedOverTrash {
    std::string path;
    std::string reason;
};

struct TrashBins {
    std::vector<TrashBin> bins;
    std::vector<PassedOverTrash> passed_over;
};

// This user's trash folders that exist now: the home trash, then on every mounted local disk
// file system this user may write to, "$top/.Trash/$uid" (only inside a shared ".Trash" that is
// a real, sticky folder of the administrator's or this user's) and "$top/.Trash-$uid". None is
// made. Each folder appears once, however many mounts show it. Empty on Windows, whose Recycle
// Bin is reached through the shell (see recycle_bin_* below).
TrashBins trash_bins(const MountTable& mounts);

// The trash folder at `path` (`top` as in TrashBin). Refused when it, its files/ or its info/
// is a link, not a folder, or another user's.
std::expected<TrashBin, std::string> open_trash_bin(const std::string& path,
                                                    const std::string& top);

// The original path a restore record holds, decoded, as written (absolute, or relative to the
// volume's top). Refused with the reason when the record is missing, is not a regular file (a
// link, a pipe, a folder), is larger than any record we write, or holds no path.
std::expected<std::string, std::string> trash_record_path(const TrashBin& bin,
                                                          std::string_view item_name);

// A folder's size as the trash's "directorysizes" cache holds it, valid while its record's
// modification time is the one the cache noted.
struct CachedFolderSize {
    std::string name;  // the item's name in files/
    std::uint64_t size = 0;
    std::int64_t record_modified = 0;
};
std::vector<CachedFolderSize> cached_folder_sizes(const TrashBin& bin);
// Rewrites the cache without the lines of `names` (items gone from the trash); leaves it alone
// when it names none of them, removes it when nothing is left.
void forget_cached_sizes(const TrashBin& bin, const std::vector<std::string>& names);

// Deletes the entry `name` of the open folder `folder` for good: a file, link or pipe itself
// (never a link's target), a folder with everything it holds, never entering a link or another
// file system. Stops at the first entry it cannot delete and says which and why.
std::expected<void, std::string> delete_for_good(const Folder& folder, std::string_view name);

// Moves the item `name` of the bin's files/ to the absolute path `original`: its folder reached
// from the root without following any link, an entry already there never replaced.
std::expected<void, std::string> put_back(const TrashBin& bin, std::string_view name,
                                          const std::string& original);

// The Recycle Bin's figures where the system keeps the trash itself (Windows): items and bytes,
// or nothing where there is no such bin (Linux, where trash_bins answers instead).
struct RecycleBinFigures {
    std::uint64_t items = 0;
    std::uint64_t bytes = 0;
};
std::optional<RecycleBinFigures> recycle_bin_figures();
// Empties that Recycle Bin for good; an error text where it cannot.
std::expected<void, std::string> empty_recycle_bin();

}  // namespace quillbay::platform
