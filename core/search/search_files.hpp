#pragma once
// Finding files and folders by a piece of their name, below a folder, within a match and a time
// budget, and answering the largest of them.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/json_writer.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/mount_table.hpp"
#include "core/storage/file_category.hpp"

namespace quillbay {

struct SearchHit {
    std::string name;
    std::string path;
    std::uint64_t size = 0;  // the entry's own length; a folder's contents are not counted
    bool is_dir = false;
    FileCategory category = FileCategory::other;
    std::optional<std::int64_t> modified;  // seconds since 1970; null before it or unreadable
};

struct SearchResult {
    std::vector<SearchHit> hits;
    std::uint64_t scanned = 0;  // matching names found, before unreadable ones and the cut
    bool truncated = false;
};

void write_json(JsonWriter& w, const SearchHit& hit);
void write_json(JsonWriter& w, const SearchResult& result);

// The walk stops before listing another folder once it holds more than this many matches less
// one, or once the time has run out; a folder already listed is always kept whole.
inline constexpr std::size_t kSearchMatchLimit = 4000;
inline constexpr std::chrono::steady_clock::duration kSearchTimeLimit = std::chrono::seconds(6);
inline constexpr std::size_t kSearchHitsAnswered = 200;

inline constexpr std::string_view kNoUserFolderText = "Could not find your user folder";

struct SearchLimits {
    std::size_t matches = kSearchMatchLimit;
    std::chrono::steady_clock::duration time = kSearchTimeLimit;
    // The hits the answer holds: a folder with many more matches than this keeps only its best
    // as it goes, so one folder of a million matches holds no more than a few thousand hits.
    std::size_t hits = kSearchHitsAnswered;
};

// What one folder of the walk gave: how many of its names matched, and the hits built for them,
// in listing order (or, for a folder with very many, the best of them).
struct FolderMatches {
    std::uint64_t matched = 0;
    std::vector<SearchHit> hits;
};

// The folder a search starts from: `scope` as given, or `default_root` for an empty scope.
std::expected<std::string, std::string> search_root(std::string_view scope,
                                                    const std::optional<std::string>& default_root);

// `query` lower-cased for matching: full Unicode rules, nothing trimmed.
std::string search_needle(std::string_view query);

// Walks below `root` for names that contain `needle` (already lower-cased), breadth first, each
// folder in listing order, and hands each folder's matches to `take` in that order. Each hit is
// read relative to its open folder, so no depth is too deep for it. Skipped names are neither
// matched nor entered; links and mounts that are not local disks are matched but not entered;
// virtual file systems are neither. False when the walk stopped early.
bool walk_for_matches(
    const std::string& root, std::string_view needle, const SearchLimits& limits,
    const std::function<void(FolderMatches&&)>& take,
    std::shared_ptr<const platform::MountTable> mounts = platform::MountTable::read());

// The hit of the entry `name` of an open folder, `path` being its path as the walk built it;
// nothing when it can no longer be read. A mount point the walk does not enter is one entry of
// its own, not a folder.
std::optional<SearchHit> build_hit(const platform::Folder& folder, std::string_view name,
                                   const std::string& path, bool mount_point = false);

// Files before folders, larger first, equal sizes by name in byte order; at most `keep`.
void rank_hits(std::vector<SearchHit>& hits, std::size_t keep = kSearchHitsAnswered);

// Appends `more` to `kept`, ranked and cut to `keep` whenever the list grows `slack` past it.
// Added in walk order, what `rank_hits` finally keeps is what it would keep of all of them.
void keep_best_hits(std::vector<SearchHit>& kept, std::vector<SearchHit>&& more,
                    std::size_t keep = kSearchHitsAnswered, std::size_t slack = 8192);

// The whole command: walk, rank.
std::expected<SearchResult, std::string> search_files(std::string_view query,
                                                      std::string_view scope);

}  // namespace quillbay
