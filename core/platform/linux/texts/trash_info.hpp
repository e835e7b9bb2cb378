#pragma once
// The freedesktop.org trash's texts: the restore record beside each trashed item and the name the
// item takes in the trash. Pure functions, so every file manager's way of reading them back can be
// checked with plain strings.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillbay::platform {

// The record's own file name ends with this; the item's name in the trash must leave room for it.
inline constexpr std::string_view kTrashInfoSuffix = ".trashinfo";
// The longest name a Linux file system takes.
inline constexpr std::size_t kLongestName = 255;

// `path` as a record keeps it: every byte but the unreserved ones (letters, digits, "-", ".",
// "_", "~") and "/" written as "%XX".
std::string escaped_trash_path(std::string_view path);

// The whole restore record: the original place (absolute for the home trash, relative to the
// volume's top folder for a volume's trash) and the local time of the move.
std::string trash_info_text(std::string_view original_path, const std::tm& deleted);

// The name an item called `name` takes in the trash on the `attempt`th try: its own name first,
// then "nova.2", "photo.2.jpg" and so on. Cut where needed (never inside a UTF-8 sequence) so the
// record's name, this name plus the suffix, still fits the file system.
std::string trashed_name(std::string_view name, unsigned attempt);

// `path` below the volume's top folder `top`, without a leading "/"; both are absolute and
// `path` lies below `top`.
std::string path_below_top(std::string_view path, std::string_view top);

// The original path a restore record holds, "%XX" decoded: the "Path" key of its "[Trash Info]"
// group. Nothing when the record has no such group or key, or the path is empty or badly
// escaped.
std::optional<std::string> trash_info_path(std::string_view record);

// One line of a trash's "directorysizes" cache: a trashed folder's size in bytes, the
// modification time of its record when the size was taken, and its name in files/.
struct DirectorySizeLine {
    std::uint64_t size = 0;
    std::int64_t record_modified = 0;
    std::string name;
};
// The cache's lines; malformed ones are passed over.
std::vector<DirectorySizeLine> read_directory_sizes(std::string_view text);
// The cache's text for `lines`.
std::string directory_sizes_text(const std::vector<DirectorySizeLine>& lines);

}  // namespace quillbay::platform
