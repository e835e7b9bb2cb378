#include "core/devjunk/scan_developer_junk.hpp"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <numeric>
#include <string_view>
#include <vector>

#include "core/apps/path_components.hpp"
#include "core/devjunk/developer_junk_rules.hpp"
#include "core/devjunk/group_junk_items.hpp"
#include "core/devjunk/item_age.hpp"
#include "core/devjunk/one_item_per_tree.hpp"
#include "core/devjunk/project_walk.hpp"
#include "core/parallel.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/home_folder.hpp"
#include "core/storage/measure_path.hpp"
#include "core/text/utf8.hpp"

namespace quillbay {
namespace {

// A found folder; nothing when it holds no bytes.
std::optional<JunkItem> item_of(const std::string& path, const PathTotals& totals,
                                std::string_view label, std::string_view note, bool refetch,
                                std::int64_t now) {
    if (totals.size == 0) return std::nullopt;
    return JunkItem{to_valid_utf8(path),
                    std::string(label),
                    totals.size,
                    totals.file_count,
                    std::string(note),
                    refetch,
                    totals.frees,
                    shown_modified(totals.newest_modified, now)};
}

// Whether the path, read as text, is or lies inside a folder named ".git". The walk never enters
// one, and a walk that starts in one reports nothing either: what git keeps is never build output.
bool lies_in_git_folder(std::string_view path) {
    std::vector<std::string_view> kept;
    for (std::string_view part : path_components(path)) {
        if (part != "..")
            kept.push_back(part);
        else if (!kept.empty())
            kept.pop_back();
    }
    return std::ranges::find(kept, ".git") != kept.end();
}

// The tables write their paths with "/"; each piece is joined with this system's separator, so
// a found folder reads as the system writes paths (C:\Users\ann\AppData\Local\Temp).
std::string below_home(const std::string& home, std::string_view relative) {
    std::string path = home;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (end > start) platform::append_to_path(path, relative.substr(start, end - start));
        start = end + 1;
    }
    return path;
}

template <class T>
void append_found(std::vector<JunkItem>& items, std::vector<std::optional<T>>& found) {
    for (auto& item : found)
        if (item) items.push_back(std::move(*item));
}

}  // namespace

std::expected<JunkScanResult, std::string> scan_developer_junk(
    std::string_view root, const std::optional<std::string>& home, const JunkRuleTables& tables,
    std::optional<std::uint32_t> older_than_days, const WalkStop* stop) {
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    if (!home) return std::unexpected(std::string(kNoHomeDirectoryText));
    const std::string walk_root = root.empty() ? *home : std::string(root);

    // A link is followed to see whether a folder stands there, but the measure never follows
    // one, as every size in the program.
    // Read once: hundreds of found folders would otherwise each read it again.
    const auto mounts = platform::MountTable::read();
    std::vector<std::size_t> rows(tables.locations.size());
    std::iota(rows.begin(), rows.end(), std::size_t{0});
    auto fixed = parallel_map(rows, [&](std::size_t row) -> std::optional<JunkItem> {
        const CacheLocation& location = tables.locations[row];
        const std::string path = below_home(*home, location.relative_path);
        auto meta = platform::path_metadata(path, /*follow_links=*/true);
        if (!meta || meta->kind != platform::EntryKind::folder) return std::nullopt;
        if (is_stopped(stop)) return std::nullopt;
        return item_of(path, measure_path(path, mounts, stop), location.label, location.note,
                       location.refetch, now);
    });

    std::vector<JunkItem> items;
    append_found(items, fixed);
    // Measured by the walk as it found them, in the order of the matches.
    const auto matches =
        lies_in_git_folder(walk_root)
            ? std::vector<ProjectMatch>{}
            : walk_for_projects(walk_root, tables, kProjectWalkDepth, mounts, home, stop);
    if (is_stopped(stop)) return std::unexpected(std::string(kScanStoppedText));
    for (const auto& m : matches)
        if (auto item =
                item_of(m.path, m.totals, m.rule->label, m.rule->note, m.rule->refetch, now))
            items.push_back(std::move(*item));
    // Fixed locations first, in table order, then the walk's: the first of two folders lying one
    // inside the other is the one kept.
    items = one_item_per_tree(std::move(items));
    if (older_than_days)
        std::erase_if(items, [&](const JunkItem& item) {
            return !older_than(item.modified, *older_than_days, now);
        });

    JunkScanResult result;
    result.groups = group_junk_items(std::move(items));
    for (const auto& group : result.groups) result.total += group.total;
    result.elapsed_ms =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - start)
                                       .count());
    return result;
}

std::expected<JunkScanResult, std::string> scan_developer_junk(
    std::string_view root, std::optional<std::uint32_t> older_than_days, const WalkStop* stop) {
    return scan_developer_junk(root, platform::home_folder(), developer_junk_rules(),
                               older_than_days, stop);
}

}  // namespace quillbay
