#pragma once
// The one walk over a folder tree, shared by the scan, the measure, the search and the
// developer-files scan. It opens each folder relative to an open folder above it, never through a
// link; passes over the names the skip rule leaves out; decides by the mount rule, from the mount
// table it is given and before opening anything, whether a folder on another file system is
// entered, counted as one entry or left out; and hands every other entry to the caller's visitor,
// which says which folders to enter. The visitor keeps its own record of each folder (its
// "place": a path, a depth, a node being built), handed back when that folder's turn comes.
//
// Folders are visited as tasks, never by recursion, so no stack grows with the depth of a tree.
// The descriptors a walk holds are budgeted: a folder waiting its turn is opened relative to its
// parent while few are held, and relative to an open folder further up once many are.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/parallel.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/mount_table.hpp"
#include "core/platform/path_style.hpp"
#include "core/walk/mount_sites.hpp"
#include "core/walk/walk_stop.hpp"

namespace quillbay {

// What an entry is to the walk.
enum class WalkKind : std::uint8_t {
    file,         // anything but a folder or a link: counted by its length
    link,         // never entered
    folder,       // a folder the walk may enter
    mount_point,  // a folder holding a file system the walk does not enter: one entry of its own
};

// How the walk reaches a folder it may enter.
struct Passage {
    std::uint64_t device = 0;          // the file system the folder stands on
    const MountSite* sites = nullptr;  // the mount points at or below it; null for none
    bool crossing = false;             // a mount point the walk enters
};

// One entry of a listed folder as the rules leave it. Its name is valid while the listing runs.
class WalkEntry {
  public:
    WalkEntry(const platform::Folder& folder, std::string_view listed_name)
        : name(listed_name), folder_(&folder) {}

    std::string_view name;
    WalkKind kind = WalkKind::file;
    Passage passage;  // for a folder: how the walk goes in

    // Its metadata, read once and never through a link; null when it cannot be read.
    const platform::Metadata* metadata() {
        if (!read_) {
            read_ = true;
            meta_ = folder_->child_metadata(name);
        }
        return meta_ ? &*meta_ : nullptr;
    }

  private:
    const platform::Folder* folder_;
    bool read_ = false;
    std::optional<platform::Metadata> meta_;
};

namespace walk_detail {

// A folder the walk holds open, counted against its descriptor budget.
struct HeldFolder {
    HeldFolder(platform::Folder opened, std::atomic<std::size_t>& count)
        : folder(std::move(opened)), held(&count) {
        held->fetch_add(1, std::memory_order_relaxed);
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder() { held->fetch_sub(1, std::memory_order_relaxed); }

    platform::Folder folder;
    std::atomic<std::size_t>* held;
};
using Held = std::shared_ptr<const HeldFolder>;

// What every folder of one walk shares.
struct WalkShared {
    std::shared_ptr<const platform::MountTable> table;
    MountSites sites;
    platform::PathStyle style = platform::PathStyle::posix;
    std::atomic<std::size_t> held{0};
    // Past this many folders held open, a folder waiting its turn is reached from an open folder
    // further up instead of holding its parent open.
    std::size_t hold_up_to = 0;
    // Checked before each folder is opened and each entry is taken; the caller's, outliving the
    // walk. Null for a walk that always runs to its end.
    const WalkStop* stop = nullptr;
    bool stopped() const { return is_stopped(stop); }
};

// A walk in no fixed order goes deep first, holding about one folder per level: cheap to hold,
// and each folder is then opened by its name alone. Several walks run at once, and a desktop
// session allows a process about a thousand descriptors.
inline constexpr std::size_t kFoldersHeldDeepFirst = 64;
// A walk by levels has a whole level waiting at once, under folders of every kind: past a few,
// each is reached from an open folder further up.
inline constexpr std::size_t kFoldersHeldByLevels = 16;

// A folder waiting its visit: the folder `below` the open `anchor` (the anchor itself when empty).
template <class Place>
struct Pending {
    Held anchor;
    std::string below;
    Passage passage;
    Place place;
};

// A folder open for its visit, with the way its own entries may be reached without it.
struct OpenFolder {
    Held self;
    Held anchor;  // null when the folder is an anchor of its own
    std::string below;
    Passage passage;
};

std::optional<OpenFolder> open_pending(WalkShared& shared, Held anchor, std::string below,
                                       const Passage& passage);

// How the entry `name` of `parent` is reached when its turn comes.
std::pair<Held, std::string> route_to(const WalkShared& shared, const OpenFolder& parent,
                                      std::string_view name, const Passage& passage);

using EntryFn = void (*)(void* ctx, WalkEntry& entry);
bool list_entries(const WalkShared& shared, const OpenFolder& here, EntryFn fn, void* ctx);

// Folders visited side by side in a level walk before their outputs are taken in queue order.
// Large enough to keep every core busy on wide levels; small enough that the work wasted past a
// stop stays a few milliseconds.
inline constexpr std::size_t kFoldersPerBatch = 256;

}  // namespace walk_detail

// One folder during its visit.
template <class Place>
class WalkFolder {
  public:
    using Sink = std::function<void(walk_detail::Pending<Place>)>;
    WalkFolder(walk_detail::WalkShared& shared, const walk_detail::OpenFolder& open,
               const Sink& sink)
        : shared_(&shared), open_(&open), sink_(&sink) {}

    // The open folder, for reading more of an entry than the walk does.
    const platform::Folder& folder() const { return open_->self->folder; }

    // Calls `fn(WalkEntry&)` for every entry the rules keep, in listing order; false when the
    // folder could not be listed.
    template <class Fn>
    bool list(Fn&& fn) const {
        return walk_detail::list_entries(
            *shared_, *open_,
            [](void* ctx, WalkEntry& entry) {
                (*static_cast<std::remove_reference_t<Fn>*>(ctx))(entry);
            },
            &fn);
    }

    // Enters a folder entry in its turn, with the visitor's own record of it. An entry may also
    // be entered after the listing, by its name and passage.
    void enter(const WalkEntry& entry, Place place) const {
        enter(entry.name, entry.passage, std::move(place));
    }
    void enter(std::string_view name, const Passage& passage, Place place) const {
        auto [anchor, below] = walk_detail::route_to(*shared_, *open_, name, passage);
        (*sink_)(walk_detail::Pending<Place>{std::move(anchor), std::move(below), passage,
                                             std::move(place)});
    }

  private:
    walk_detail::WalkShared* shared_;
    const walk_detail::OpenFolder* open_;
    const Sink* sink_;
};

// Where a walk starts.
struct WalkRoot {
    std::shared_ptr<walk_detail::WalkShared> shared;
    walk_detail::Held folder;
    Passage passage;
};

// Whether a walk may start on a kernel's virtual file system. Nothing there is a file of a disk,
// so a walk that counts bytes does not start there; a walk for names goes where the user sent it.
enum class VirtualRoot : std::uint8_t { refuse, walk };

// What stands where a walk is asked to start.
struct RootLook {
    enum class Kind : std::uint8_t {
        missing,     // nothing, or nothing whose metadata can be read
        entry,       // a file, or a link that is not followed: no walk
        refused,     // on a kernel's virtual file system, refused: nothing counted
        unreadable,  // a folder that cannot be opened
        folder,      // a folder to walk: `root` is set
    };
    Kind kind = Kind::missing;
    platform::Metadata meta;  // what was read of it, for all but `missing`
    std::optional<WalkRoot> root;
};

// Looks at `path` as the start of a walk, through a link at its end when `follow_link` (a folder
// the user named). The mount rule is decided before the folder is opened. A walk from it ends
// early once `stop` is set.
RootLook look_at_root(const std::string& path, bool follow_link,
                      std::shared_ptr<const platform::MountTable> table,
                      VirtualRoot on_virtual = VirtualRoot::refuse,
                      const WalkStop* stop = nullptr);

// The same for the entry `name` of an open folder, never through a link.
RootLook look_at_root(const platform::Folder& parent, std::string_view name,
                      std::shared_ptr<const platform::MountTable> table,
                      VirtualRoot on_virtual = VirtualRoot::refuse,
                      const WalkStop* stop = nullptr);

// Visits every folder of the tree once, spread over the work-stealing pool in no fixed order.
// `visit(const WalkFolder<Place>& here, Place& place, Output& out)` sees one folder and adds
// into this worker's `out`; the outputs of all workers are added with `+=` at the end, so use it
// where the order of additions cannot matter (or where the output records its own order). A
// stopped walk opens no more folders; the ones waiting are let go unopened.
template <class Output, class Place, class Visit>
Output walk_tree(WalkRoot root, Place place, Visit visit) {
    using Item = walk_detail::Pending<Place>;
    auto shared = root.shared;
    shared->hold_up_to = walk_detail::kFoldersHeldDeepFirst;
    Item start{std::move(root.folder), {}, root.passage, std::move(place)};
    return parallel_expand<Item, Output>(
        std::move(start), [&](Item item, Output& out, const std::function<void(Item)>& spawn) {
            if (shared->stopped()) return;
            auto open = walk_detail::open_pending(*shared, std::move(item.anchor),
                                                  std::move(item.below), item.passage);
            if (!open) return;  // a folder that cannot be opened gives nothing
            const WalkFolder<Place> here(*shared, *open, spawn);
            visit(here, item.place, out);
        });
}

// Visits the tree a level at a time, each level in the order its folders were entered (so breadth
// first, each folder's entries in listing order). The folders of a level are visited side by
// side, each into an `Output` of its own, but the outputs go to `take(Output&&)` strictly in
// queue order. `go_on()` is asked before each visit; the walk stops at the first folder whose
// visit it refused or whose output `take` answered false for. True when the walk came to its end.
template <class Output, class Place, class Visit, class GoOn, class Take>
bool walk_levels(WalkRoot root, Place place, Visit visit, GoOn go_on, Take take) {
    using Item = walk_detail::Pending<Place>;
    struct Visited {
        bool made = false;
        Output out{};
        std::vector<Item> next;
    };
    auto shared = root.shared;
    shared->hold_up_to = walk_detail::kFoldersHeldByLevels;
    const auto visit_one = [&](Item& item) {
        Visited v;
        if (shared->stopped() || !go_on()) return v;
        v.made = true;
        auto open = walk_detail::open_pending(*shared, std::move(item.anchor),
                                              std::move(item.below), item.passage);
        if (!open) return v;
        const std::function<void(Item)> sink = [&v](Item child) {
            v.next.push_back(std::move(child));
        };
        const WalkFolder<Place> here(*shared, *open, sink);
        visit(here, item.place, v.out);
        return v;
    };

    std::vector<Item> level;
    level.push_back(Item{std::move(root.folder), {}, root.passage, std::move(place)});
    while (!level.empty()) {
        std::vector<Item> next;
        for (std::size_t begin = 0; begin < level.size();) {
            const std::size_t end = std::min(level.size(), begin + walk_detail::kFoldersPerBatch);
            std::vector<Visited> batch;
            if (end - begin == 1) {
                batch.push_back(visit_one(level[begin]));
            } else {
                std::vector<std::size_t> slots(end - begin);
                for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = begin + i;
                batch =
                    parallel_map(slots, [&](std::size_t slot) { return visit_one(level[slot]); });
            }
            for (auto& v : batch) {
                if (!v.made || !take(std::move(v.out))) return false;
                std::ranges::move(v.next, std::back_inserter(next));
            }
            begin = end;
        }
        level = std::move(next);
    }
    return true;
}

}  // namespace quillbay
