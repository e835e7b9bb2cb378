#include "core/search/search_files.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "core/ascii_case.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/free_memory.hpp"
#include "core/platform/path_reach.hpp"
#include "core/platform/search_scope.hpp"
#include "core/platform/text_case.hpp"
#include "core/text/utf8.hpp"
#include "core/walk/folder_walk.hpp"

namespace quillbay {
namespace {

using Clock = std::chrono::steady_clock;
using platform::EntryKind;

// Past this many matches a search has held enough memory to be worth handing back.
constexpr std::size_t kManyMatches = 100'000;

// How far a list of hits may grow past what it keeps before it is ranked and cut.
constexpr std::size_t kHitsSlack = 8192;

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

// A folder's path as a chain of names up to the root's path: folders waiting their turn share
// their ancestors' text, so a chain of folders a hundred thousand deep costs no path of its own
// per folder. The text is put together only for a hit.
class PathChain {
  public:
    explicit PathChain(std::string root) : name_(std::move(root)) {}
    PathChain(std::shared_ptr<const PathChain> up, std::string_view name)
        : up_(std::move(up)), name_(name) {}
    PathChain(const PathChain&) = delete;
    PathChain& operator=(const PathChain&) = delete;
    ~PathChain() {
        // Taken apart link by link from here up, so a deep chain does not unwind the stack.
        auto next = std::move(up_);
        while (next && next.use_count() == 1) next = std::move(next->up_);
    }

    // The path of the entry `name` of this folder.
    std::string child_text(std::string_view name) const {
        std::vector<const PathChain*> links;
        std::size_t size = name.size() + 1;
        for (const PathChain* at = this; at; at = at->up_.get()) {
            links.push_back(at);
            size += at->name_.size() + 1;
        }
        std::string text;
        text.reserve(size);
        text = links.back()->name_;
        for (auto it = links.rbegin() + 1; it != links.rend(); ++it)
            platform::append_to_path(text, (*it)->name_);
        platform::append_to_path(text, name);
        return text;
    }

  private:
    mutable std::shared_ptr<const PathChain> up_;
    std::string name_;
};

// The visitor's record of a folder.
struct SearchPlace {
    std::shared_ptr<const PathChain> path;
};

void find_in_folder(const WalkFolder<SearchPlace>& here, const SearchPlace& place,
                    std::string_view needle, std::size_t keep, FolderMatches& out) {
    std::string lowered;
    here.list([&](WalkEntry& entry) {
        lower_name(entry.name, lowered);
        if (lowered.find(needle) != std::string::npos) {
            ++out.matched;
            auto hit = build_hit(here.folder(), entry.name, place.path->child_text(entry.name),
                                 entry.kind == WalkKind::mount_point);
            if (hit) {
                out.hits.push_back(std::move(*hit));
                if (out.hits.size() > keep + kHitsSlack) rank_hits(out.hits, keep);
            }
        }
        if (entry.kind == WalkKind::folder)
            here.enter(entry,
                       SearchPlace{std::make_shared<const PathChain>(place.path, entry.name)});
    });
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

std::optional<SearchHit> build_hit(const platform::Folder& folder, std::string_view name,
                                   const std::string& path, bool mount_point) {
    const auto meta = folder.child_metadata(name);
    if (!meta) return std::nullopt;
    SearchHit hit;
    hit.name = to_valid_utf8(name);
    hit.path = to_valid_utf8(path);
    hit.size = meta->length;
    // A mount point the walk does not enter is one entry of its own, like a link.
    hit.is_dir = meta->kind == EntryKind::folder && !mount_point;
    hit.category = hit.is_dir ? FileCategory::other : category_of_name(name);
    // The date is the target's for a link, as a file manager shows it.
    auto dated = meta->kind == EntryKind::link ? folder.child_metadata(name, true) : meta;
    if (dated && dated->modified && *dated->modified >= 0) hit.modified = dated->modified;
    return hit;
}

std::string search_needle(std::string_view query) {
    std::string needle;
    lower_name(query, needle);
    return needle;
}

bool walk_for_matches(const std::string& root, std::string_view needle, const SearchLimits& limits,
                      const std::function<void(FolderMatches&&)>& take,
                      std::shared_ptr<const platform::MountTable> mounts) {
    const auto start = Clock::now();
    // A search goes wherever the user sends it, /dev included; a name is a name anywhere.
    auto look = look_at_root(root, /*follow_link=*/true, std::move(mounts), VirtualRoot::walk);
    // A scope that cannot be listed finds nothing, and nothing was cut short.
    if (look.kind != RootLook::Kind::folder) return true;
    std::uint64_t matched = 0;
    // The limits are checked before each folder in queue order, so the answer is the one a walk
    // listing folder after folder would give.
    return walk_levels<FolderMatches>(
        std::move(*look.root), SearchPlace{std::make_shared<const PathChain>(root)},
        [&](const WalkFolder<SearchPlace>& here, SearchPlace& place, FolderMatches& out) {
            find_in_folder(here, place, needle, limits.hits, out);
        },
        [&] { return Clock::now() - start <= limits.time; },
        [&](FolderMatches&& found) {
            if (matched >= limits.matches) return false;
            matched += found.matched;
            take(std::move(found));
            return true;
        });
}

void keep_best_hits(std::vector<SearchHit>& kept, std::vector<SearchHit>&& more, std::size_t keep,
                    std::size_t slack) {
    // The ranking is a stable sort: the hits kept from earlier stand before the new ones, as they
    // did in walk order, so cutting on the way keeps exactly what one sort of them all would keep.
    std::ranges::move(more, std::back_inserter(kept));
    if (kept.size() > keep + slack) rank_hits(kept, keep);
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
    auto root = search_root(scope, platform::whole_computer_root());
    if (!root) return std::unexpected(root.error());

    SearchResult result;
    std::vector<SearchHit> kept;
    result.truncated = !walk_for_matches(platform::reachable_path(*root), search_needle(query), {},
                                         [&](FolderMatches&& found) {
                                             result.scanned += found.matched;
                                             keep_best_hits(kept, std::move(found.hits));
                                         });
    rank_hits(kept);
    result.hits = std::move(kept);
    // So many matches held many hits for a while; the memory goes back to the system.
    if (result.scanned > kManyMatches) platform::return_free_memory();
    return result;
}

}  // namespace quillbay
