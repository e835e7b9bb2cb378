#pragma once
// The developer-files scan: fixed cache folders under the home folder and build output found
// by walking a root folder, measured and grouped by kind.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/devjunk/junk_rules.hpp"
#include "core/devjunk/junk_scan_result.hpp"
#include "core/walk/walk_stop.hpp"

namespace quillbay {

inline constexpr std::string_view kNoHomeDirectoryText = "No home directory";

// Scans with the given home folder and tables. The walk starts at `root`, or at the home folder
// when `root` is empty; fixed locations are always looked up under the home folder. Of two found
// folders lying one inside the other, only the first found is reported: fixed locations in table
// order, then the walk's. With `older_than_days`, only items whose newest change is known and
// older than that are reported. Nothing is removed. Fails when there is no home folder, and with
// the storage scan's "Scan stopped" once `stop` is set.
std::expected<JunkScanResult, std::string> scan_developer_junk(
    std::string_view root, const std::optional<std::string>& home, const JunkRuleTables& tables,
    std::optional<std::uint32_t> older_than_days = std::nullopt, const WalkStop* stop = nullptr);

// The same with this system's home folder and tables.
std::expected<JunkScanResult, std::string> scan_developer_junk(
    std::string_view root, std::optional<std::uint32_t> older_than_days = std::nullopt,
    const WalkStop* stop = nullptr);

}  // namespace quillbay
