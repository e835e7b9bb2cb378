#pragma once
// Finding files and folders by a piece of their name, below a folder, within a match and a time
// budget, and answering the largest of them.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/json_writer.hpp"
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
};

// The matched paths in walk order (breadth first, each folder in listing order) and whether the
// walk stopped early.
struct SearchWalk {
    std::vector<std::string> paths;
    bool truncated = false;
    // The matched paths that are mount points the walk did not enter.
    std::vector<std::string> mount_points;
};

// The folder a search starts from: `scope` as given, or `default_root` for an empty scope.
std::expected<std::string, std::string> search_root(std::string_view scope,
                                                    const std::optional<std::string>& default_root);

// `query` lower-cased for matching: full Unicode rules, nothing trimmed.
std::string search_needle(std::string_view query);

// Walks below `root` for names that contain `needle` (already lower-cased). Skipped names are
// neither matched nor entered; links and mounts that are not local disks are matched but not
// entered; virtual file systems are neither.
SearchWalk walk_for_matches(const std::string& root, std::string_view needle,
                            const SearchLimits& limits = {});

// A hit for every path that can still be read, in parallel, in the paths' order. The paths in
// `mount_points` are answered as single entries, not folders.
std::vector<SearchHit> build_hits(const std::vector<std::string>& paths,
                                  const std::vector<std::string>& mount_points = {});

// Files before folders, larger first, equal sizes by name in byte order; at most `keep`.
void rank_hits(std::vector<SearchHit>& hits, std::size_t keep = kSearchHitsAnswered);

// The same answer as `rank_hits(build_hits(paths, mount_points), keep)`, built a slice of
// `slice` paths at a time and ranked after each, so that no more than what the ranking can
// still answer is held besides the slice being built.
std::vector<SearchHit> best_hits(const std::vector<std::string>& paths,
                                 const std::vector<std::string>& mount_points = {},
                                 std::size_t keep = kSearchHitsAnswered, std::size_t slice = 8192);

// The whole command: walk, build, rank.
std::expected<SearchResult, std::string> search_files(std::string_view query,
                                                      std::string_view scope);

}  // namespace quillbay
