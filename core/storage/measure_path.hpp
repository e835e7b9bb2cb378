#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/platform/filesystem.hpp"
#include "core/platform/mount_table.hpp"
#include "core/storage/path_totals.hpp"
#include "core/walk/walk_stop.hpp"

namespace quillbay {

// The bytes a file takes: a link its own length, any other file what it occupies on disk as the
// platform counts it (never more than its length on Linux, so a sparse file counts its data).
std::uint64_t occupied_size(const platform::Metadata& m);

// The bytes one name of a file counts: its occupied size divided by its number of names, rounded
// down. Each name's share is the same whichever name a walk meets first, so totals add up over
// folders and never depend on the walk's order; a file whose names all lie below a folder counts
// once there, short of its size by less than one byte per name.
std::uint64_t counted_size(const platform::Metadata& m);

// Sizes a file or folder by the one rule every size in the program follows: links are never
// followed, files count their names' shares, skipped names and unreadable items count 0.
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
