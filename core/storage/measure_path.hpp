#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/platform/filesystem.hpp"
#include "core/platform/mount_table.hpp"
#include "core/storage/path_totals.hpp"
#include "core/walk/walk_stop.hpp"

namespace quillbay {

// Files this large or larger count what they take on disk, so sparse files are not overcounted.
inline constexpr std::uint64_t kOnDiskSizeFrom = 268'435'456;

// The bytes one file or link counts.
std::uint64_t counted_size(const platform::Metadata& m);

// Sizes a file or folder by the one rule every size in the program follows: links are never
// followed, large files count their on-disk size, skipped names and unreadable items count 0.
// Never fails.
PathTotals measure_path(const std::string& path);

// The same with the mount table already read, for callers that measure many paths in a row. Once
// `stop` is set the walk ends early and its totals are partial: a caller that passes one checks it.
PathTotals measure_path(const std::string& path,
                        std::shared_ptr<const platform::MountTable> mounts,
                        const WalkStop* stop = nullptr);

// The same for the entry `name` of an open folder, its link never followed.
PathTotals measure_entry(const platform::Folder& parent, std::string_view name);
PathTotals measure_entry(const platform::Folder& parent, std::string_view name,
                         std::shared_ptr<const platform::MountTable> mounts,
                         const WalkStop* stop = nullptr);

}  // namespace quillbay
