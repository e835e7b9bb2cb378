#pragma once
// The storage scan: a pruned tree of the largest items below a folder, with exact totals.

#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "core/platform/mount_table.hpp"
#include "core/storage/scan_node.hpp"
#include "core/walk/walk_stop.hpp"

namespace quillbay {

inline constexpr int kScanDepth = 6;
inline constexpr std::uint64_t kSmallestKeptChild = 65'536;
inline constexpr std::size_t kMostKeptChildren = 500;

struct BuiltNode {
    ScanNode node;
    PathTotals totals;
};

// A node for `path` built `depth` levels deep; nothing when the path is skipped or unreadable.
// A walk ended by `stop` leaves a partial node: a caller that passes one checks it.
std::optional<BuiltNode> build_node(
    const std::string& path, int depth,
    std::shared_ptr<const platform::MountTable> mounts = platform::MountTable::read(),
    const WalkStop* stop = nullptr);

// The answer of `scan_directory`, or "Path does not exist: {path}" / "Failed to scan: {path}",
// or `kScanStoppedText` once `stop` is set. An empty path scans the whole computer
// (`platform::whole_computer_root`).
std::expected<ScanResult, std::string> scan_directory(const std::string& path,
                                                      const WalkStop* stop = nullptr);

}  // namespace quillbay
