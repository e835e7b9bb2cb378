#include "core/search/search_files.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/ascii_case.hpp"
#include "core/parallel.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/free_memory.hpp"
#include "core/platform/mount_points.hpp"
#include "core/platform/path_reach.hpp"
#include "core/platform/search_scope.hpp"
#include "core/platform/text_case.hpp"
#include "core/storage/folder_names.hpp"
#include "core/storage/skipped_names.hpp"

namespace quillbay {
namespace {

using Clock = std::chrono::steady_clock;
using platform::EntryKind;
using platform::MountPolicy;

// Folders listed side by side before their finds are taken in queue order. Large enough to keep
// every core busy on wide levels; small enough that the work wasted past the match limit stays
// a few milliseconds.
constexpr std::size_t kFoldersPerBatch = 256;

// Past this many matches a search has held enough memory to be worth handing back.
constexpr std::size_t kManyMatches = 100'000;

// Lower-cases a name into `out`. Most names are ASCII and need no Unicode tables; the rest are
// first made valid text, as the page will see them.
void lower_name(std::string_view name, std::string& out) {
    out.resize(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            out.clear();
            platform::append_lower_case(to_valid_utf8(name), out);
            return;
        }
        out[i] = ascii_lower(c);
    }
}

struct WalkRules {
    std::string_view needle;
    // Mount points below the root that are not simply entered, by the path the walk builds.
    std::unordered_map<std::string, MountPolicy> mounts;
};

// A folder waiting its turn: the folder `below` the open `anchor` (the anchor itself when
// empty). Folders are opened relative to an open folder, never through a link, and by a relative
// path of bounded length, so neither a link swapped in during the walk nor the depth of the tree
// changes what is listed; an anchor is kept open only where the relative path would grow long.
struct QueuedFolder {
    std::shared_ptr<const platform::Folder> anchor;
    std::string below;
    std::string path;
};

constexpr std::size_t kLongestRelativePath = 2048;

// What one folder gave: its matching entries and the folders to list after it.
struct FolderFinds {
    bool attempted = false;  // false when the time ran out before the folder's turn
    std::vector<std::string> matches;
    std::vector<QueuedFolder> folders;
    std::vector<std::string> mount_points;  // matches that are mount points left unentered
};

FolderFinds find_in_folder(const QueuedFolder& item, const WalkRules& rules) {
    FolderFinds finds;
    finds.attempted = true;
    std::shared_ptr<const platform::Folder> here = item.anchor;
    if (!item.below.empty()) {
        auto opened = item.anchor->open_below(item.below);
        // A folder that cannot be listed gives nothing; the walk goes on without it.
        if (!opened) return finds;
        here = std::make_shared<const platform::Folder>(std::move(*opened));
    }
    std::string lowered;
    // A folder that cannot be listed gives nothing; the walk goes on without it.
    list_folder_names(*here, [&](std::string_view name, EntryKind kind) {
        if (is_skipped_entry_name(name)) return;
        bool enter = kind == EntryKind::folder;
        bool mount_point = false;
        std::string child;
        if (enter && !rules.mounts.empty()) {
            child = platform::join_path(item.path, name);
            if (auto it = rules.mounts.find(child); it != rules.mounts.end()) {
                if (it->second == MountPolicy::hidden) return;
                enter = false;
                mount_point = true;
            }
        }
        lower_name(name, lowered);
        const bool matched = lowered.find(rules.needle) != std::string::npos;
        if (!matched && !enter) return;
        if (child.empty()) child = platform::join_path(item.path, name);
        if (matched && mount_point) finds.mount_points.push_back(child);
        if (matched && enter) finds.matches.push_back(child);
        if (enter) {
            QueuedFolder next{item.anchor, item.below, std::move(child)};
            if (next.below.size() + 1 + name.size() > kLongestRelativePath) {
                next.anchor = here;
                next.below.clear();
            }
            if (!next.below.empty()) next.below.push_back('/');
            next.below.append(name);
            finds.folders.push_back(std::move(next));
        } else {
            finds.matches.push_back(std::move(child));
        }
    });
    return finds;
}

std::optional<SearchHit> build_hit(const std::string& path, bool mount_point) {
    auto meta = platform::path_metadata(path, /*follow_links=*/false);
    if (!meta) return std::nullopt;
    auto name = platform::last_component(path);
    if (name.empty()) return std::nullopt;

    SearchHit hit;
    hit.name = to_valid_utf8(name);
    hit.path = to_valid_utf8(path);
    hit.size = meta->length;
    // A mount point the walk does not enter is one entry of its own, like a link.
    hit.is_dir = meta->kind == EntryKind::folder && !mount_point;
    hit.category = hit.is_dir ? FileCategory::other : category_of_name(name);
    // The date is the target's for a link, as a file manager shows it.
    auto dated = meta->kind == EntryKind::link ? platform::path_metadata(path, true) : meta;
    if (dated && dated->modified && *dated->modified >= 0) hit.modified = dated->modified;
    return hit;
}

}  // namespace

void write_json(JsonWriter& w, const SearchHit& hit) {
    w.begin_object();
    w.key("name").value(hit.name);
    w.key("path").value(hit.path);
    w.key("size").value(hit.size);
    w.key("is_dir").value(hit.is_dir);
    w.key("category").value(static_cast<std::uint64_t>(category_index(hit.category)));
    w.key("modified").value(hit.modified);
    w.end_object();
}

void write_json(JsonWriter& w, const SearchResult& result) {
    w.begin_object();
    w.key("hits").begin_array();
    for (const auto& hit : result.hits) write_json(w, hit);
    w.end_array();
    w.key("scanned").value(result.scanned);
    w.key("truncated").value(result.truncated);
    w.end_object();
}

std::expected<std::string, std::string> search_root(
    std::string_view scope, const std::optional<std::string>& default_root) {
    if (!scope.empty()) return std::string(scope);
    if (!default_root) return std::unexpected(std::string(kNoUserFolderText));
    return *default_root;
}

std::string search_needle(std::string_view query) {
    std::string needle;
    lower_name(query, needle);
    return needle;
}

SearchWalk walk_for_matches(const std::string& root, std::string_view needle,
                            const SearchLimits& limits) {
    const auto start = Clock::now();
    const auto out_of_time = [&] { return Clock::now() - start > limits.time; };
    const WalkRules rules{needle, platform::mount_points_below(root)};

    SearchWalk walk;
    // Breadth first, a level at a time. The folders of a level are listed side by side, but
    // their finds are taken strictly in queue order and the limits are checked before each one,
    // so the answer is the one a walk listing folder after folder would give.
    auto root_folder = platform::Folder::open(root);
    if (!root_folder) return walk;
    std::vector<QueuedFolder> level;
    level.push_back(
        QueuedFolder{std::make_shared<const platform::Folder>(std::move(*root_folder)), {}, root});
    while (!level.empty()) {
        std::vector<QueuedFolder> next;
        for (std::size_t begin = 0; begin < level.size();) {
            const std::size_t end = std::min(level.size(), begin + kFoldersPerBatch);
            std::vector<FolderFinds> batch;
            if (end - begin == 1) {
                if (!out_of_time())
                    batch.push_back(find_in_folder(level[begin], rules));
                else
                    batch.emplace_back();
            } else {
                std::vector<std::size_t> slots(end - begin);
                for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = begin + i;
                batch = parallel_map(slots, [&](std::size_t slot) {
                    if (out_of_time()) return FolderFinds{};
                    return find_in_folder(level[slot], rules);
                });
            }
            for (auto& finds : batch) {
                if (walk.paths.size() >= limits.matches || !finds.attempted) {
                    walk.truncated = true;
                    return walk;
                }
                std::ranges::move(finds.matches, std::back_inserter(walk.paths));
                std::ranges::move(finds.mount_points, std::back_inserter(walk.mount_points));
                std::ranges::move(finds.folders, std::back_inserter(next));
            }
            begin = end;
        }
        level = std::move(next);
    }
    return walk;
}

std::vector<SearchHit> build_hits(const std::vector<std::string>& paths,
                                  const std::vector<std::string>& mount_points) {
    const std::unordered_set<std::string> mounts(mount_points.begin(), mount_points.end());
    auto built = parallel_map(paths, [&](const std::string& path) {
        return build_hit(path, !mounts.empty() && mounts.contains(path));
    });
    std::vector<SearchHit> hits;
    hits.reserve(built.size());
    for (auto& hit : built)
        if (hit) hits.push_back(std::move(*hit));
    return hits;
}

std::vector<SearchHit> best_hits(const std::vector<std::string>& paths,
                                 const std::vector<std::string>& mount_points, std::size_t keep,
                                 std::size_t slice) {
    // The ranking is a stable sort: the hits kept from earlier slices stand before the new ones,
    // as they did in the paths' order, so cutting after each slice keeps exactly what one sort
    // of every hit would keep.
    std::vector<SearchHit> kept;
    std::vector<std::string> part;
    for (std::size_t begin = 0; begin < paths.size(); begin += slice) {
        const auto end = std::min(paths.size(), begin + slice);
        part.assign(paths.begin() + static_cast<std::ptrdiff_t>(begin),
                    paths.begin() + static_cast<std::ptrdiff_t>(end));
        auto built = build_hits(part, mount_points);
        std::ranges::move(built, std::back_inserter(kept));
        rank_hits(kept, keep);
    }
    return kept;
}

void rank_hits(std::vector<SearchHit>& hits, std::size_t keep) {
    std::ranges::stable_sort(hits, [](const SearchHit& a, const SearchHit& b) {
        if (a.is_dir != b.is_dir) return !a.is_dir;
        if (a.size != b.size) return a.size > b.size;
        return a.name < b.name;
    });
    if (hits.size() > keep) hits.resize(keep);
}

std::expected<SearchResult, std::string> search_files(std::string_view query,
                                                      std::string_view scope) {
    auto root = search_root(scope, platform::default_search_root());
    if (!root) return std::unexpected(root.error());
    auto walk = walk_for_matches(platform::reachable_path(*root), search_needle(query));

    SearchResult result;
    result.scanned = walk.paths.size();
    result.truncated = walk.truncated;
    result.hits = best_hits(walk.paths, walk.mount_points);
    if (walk.paths.size() > kManyMatches) {
        // The walk's list of a folder with a huge number of matches is gone with this scope.
        walk = SearchWalk{};
        platform::return_free_memory();
    }
    return result;
}

}  // namespace quillbay
