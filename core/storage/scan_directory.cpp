#include "core/storage/scan_directory.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "core/parallel.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/path_reach.hpp"
#include "core/platform/search_scope.hpp"
#include "core/storage/freed_bytes.hpp"
#include "core/storage/measure_path.hpp"
#include "core/walk/folder_walk.hpp"
#include "core/walk/skip_rule.hpp"

namespace quillbay {
namespace {

struct FolderRecord;

// An entry of a folder of the kept tree worth a node of its own: every folder (its size is known
// only once the walk is done) and every file of at least the smallest kept size. The many small
// files cost no node, name or path.
struct Slot {
    std::string name;
    std::uint64_t size = 0;
    FileCategory category = FileCategory::other;
    std::uint64_t links = 1;
    std::unique_ptr<FolderRecord> folder;
};

// What the walk gathers for one folder of the kept tree. A folder with depth left keeps its
// slots in listing order and counts its own files; a folder at the depth limit keeps no slots and
// counts everything below it, added by each folder under it as it is visited.
struct FolderRecord {
    FolderRecord* parent = nullptr;
    int level = 0;  // below the scanned folder
    std::vector<Slot> slots;
    PathTotals totals;
    std::uint64_t sole = 0;          // bytes of the files with one name counted here
    std::uint64_t whole_shared = 0;  // files with several names, all of them at or below here
    std::mutex adding;  // for the folders below the depth limit adding into `totals` and `sole`
};

// A name met of a file with several, and the record it was counted in.
struct SharedAt {
    SharedName name;
    FolderRecord* record;
};

// What the walk hands back: every name of a file with several, from all workers.
struct SharedNames {
    std::vector<SharedAt> names;
    SharedNames& operator+=(const SharedNames& o) {
        names.insert(names.end(), o.names.begin(), o.names.end());
        return *this;
    }
};

// Counts a file into a record: its share in the totals, and what removing the record frees.
void count_file(FolderRecord& record, PathTotals& totals, std::uint64_t& sole, SharedNames& out,
                std::string_view name, const platform::Metadata& meta) {
    totals.add_file(category_of_name(name), counted_size(meta));
    if (meta.links > 1)
        out.names.push_back(SharedAt{
            SharedName{meta.device, meta.file_id, meta.links, occupied_size(meta)}, &record});
    else
        sole += occupied_size(meta);
}

// The visitor's record of a folder: the record it fills and the depth left to build.
struct ScanPlace {
    FolderRecord* record = nullptr;
    int depth = 0;
};

// Files read side by side once a folder of the kept tree holds this many.
constexpr std::size_t kFilesReadSideBySide = 128;

// A folder below the depth limit adds its files into its ancestor's record at the limit.
void visit_measured_folder(const WalkFolder<ScanPlace>& here, ScanPlace& place, SharedNames& out) {
    PathTotals mine;
    std::uint64_t sole = 0;
    here.list([&](WalkEntry& entry) {
        if (entry.kind == WalkKind::folder) {
            here.enter(entry, ScanPlace{place.record, place.depth - 1});
        } else if (const auto* meta = entry.metadata()) {
            count_file(*place.record, mine, sole, out, entry.name, *meta);
        }
    });
    std::lock_guard lock(place.record->adding);
    place.record->totals += mine;
    place.record->sole += sole;
}

// A folder of the kept tree: its entries become slots in listing order. The whole folder is
// listed first, so that the files of a large one are read side by side.
void visit_kept_folder(const WalkFolder<ScanPlace>& here, ScanPlace& place, SharedNames& out) {
    struct Listed {
        std::string name;
        bool folder;
        Passage passage;
    };
    std::vector<Listed> entries;
    here.list([&](WalkEntry& entry) {
        entries.push_back(
            Listed{std::string(entry.name), entry.kind == WalkKind::folder, entry.passage});
    });
    const auto read = [&](const Listed& entry) -> std::optional<platform::Metadata> {
        if (entry.folder) return std::nullopt;
        return here.folder().child_metadata(entry.name);
    };
    std::vector<std::optional<platform::Metadata>> metas;
    if (entries.size() >= kFilesReadSideBySide) {
        metas = parallel_map(entries, read);
    } else {
        metas.reserve(entries.size());
        for (const auto& entry : entries) metas.push_back(read(entry));
    }

    FolderRecord& record = *place.record;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Listed& entry = entries[i];
        if (entry.folder) {
            auto child = std::make_unique<FolderRecord>();
            child->parent = &record;
            child->level = record.level + 1;
            here.enter(entry.name, entry.passage, ScanPlace{child.get(), place.depth - 1});
            record.slots.push_back(Slot{std::move(entry.name), 0, {}, 1, std::move(child)});
            continue;
        }
        if (!metas[i]) continue;  // gone since it was listed: it counts nothing
        const auto size = counted_size(*metas[i]);
        const auto category = category_of_name(entry.name);
        count_file(record, record.totals, record.sole, out, entry.name, *metas[i]);
        if (size >= kSmallestKeptChild)
            record.slots.push_back(
                Slot{std::move(entry.name), size, category, metas[i]->links, nullptr});
    }
}

void visit_folder(const WalkFolder<ScanPlace>& here, ScanPlace& place, SharedNames& out) {
    if (place.depth <= 0)
        visit_measured_folder(here, place, out);
    else
        visit_kept_folder(here, place, out);
}

// A file with several names is freed by removing a folder only when every name lies below it:
// it counts whole in the deepest record holding all its names (and so in every record above).
// A file with names outside the scan is freed by no folder of it.
void place_shared_files(std::vector<SharedAt>& names) {
    std::ranges::sort(names, {},
                      [](const SharedAt& a) { return std::pair(a.name.device, a.name.file_id); });
    for (std::size_t begin = 0; begin < names.size();) {
        std::size_t end = begin + 1;
        FolderRecord* common = names[begin].record;
        while (end < names.size() && names[end].name.device == names[begin].name.device &&
               names[end].name.file_id == names[begin].name.file_id) {
            FolderRecord* other = names[end].record;
            while (other->level > common->level) other = other->parent;
            while (common->level > other->level) common = common->parent;
            while (common != other) {
                common = common->parent;
                other = other->parent;
            }
            ++end;
        }
        // A count that changed during the walk, one way or the other, frees nothing.
        if (end - begin == names[begin].name.links) common->whole_shared += names[begin].name.size;
        begin = end;
    }
}

// The node of a folder from its record, once the walk is done. Its depth is at most the scan's,
// so this recursion is bounded whatever the depth of the tree.
BuiltNode assemble(FolderRecord& record, const std::string& path) {
    BuiltNode b;
    b.totals = record.totals;
    b.node.frees = record.sole + record.whole_shared;
    std::vector<ScanNode> kept;
    for (auto& slot : record.slots) {
        auto child_path = platform::join_path(path, slot.name);
        if (!slot.folder) {
            kept.push_back(ScanNode{std::move(slot.name),
                                    std::move(child_path),
                                    {},
                                    slot.size,
                                    1,
                                    slot.category,
                                    false,
                                    slot.links,
                                    slot.links > 1 ? 0 : slot.size});
            continue;
        }
        BuiltNode child = assemble(*slot.folder, child_path);
        slot.folder.reset();
        b.totals += child.totals;
        b.node.frees += child.node.frees;
        // Dropping the small ones before the stable sort keeps the same order as after it.
        if (child.node.size < kSmallestKeptChild) continue;
        child.node.name = std::move(slot.name);
        child.node.path = std::move(child_path);
        kept.push_back(std::move(child.node));
    }
    std::ranges::stable_sort(kept, std::greater<>{}, &ScanNode::size);
    if (kept.size() > kMostKeptChildren) kept.resize(kMostKeptChildren);
    b.node.children = std::move(kept);
    b.node.size = b.totals.size;
    b.node.file_count = b.totals.file_count;
    b.node.category = dominant_category(b.totals);
    b.node.is_dir = true;
    return b;
}

}  // namespace

std::optional<BuiltNode> build_node(const std::string& path, int depth,
                                    std::shared_ptr<const platform::MountTable> mounts,
                                    const WalkStop* stop) {
    if (is_skipped_name(path)) return std::nullopt;
    auto look =
        look_at_root(path, /*follow_link=*/false, std::move(mounts), VirtualRoot::refuse, stop);

    auto own_name = platform::last_component(path);
    std::string name(own_name.empty() ? std::string_view(path) : own_name);
    BuiltNode b;
    switch (look.kind) {
        case RootLook::Kind::missing:
        case RootLook::Kind::refused:
            return std::nullopt;
        case RootLook::Kind::entry: {
            const auto size = counted_size(look.meta);
            const auto category = category_of_name(name);
            b.totals.add_file(category, size);
            const auto links = look.meta.links;
            b.node = ScanNode{{}, {}, {}, size, 1, category, false, links, links > 1 ? 0 : size};
            break;
        }
        case RootLook::Kind::unreadable: {
            FolderRecord empty;
            b = assemble(empty, path);
            break;
        }
        case RootLook::Kind::folder: {
            FolderRecord top;
            auto shared =
                walk_tree<SharedNames>(std::move(*look.root), ScanPlace{&top, depth},
                                       [](const WalkFolder<ScanPlace>& here, ScanPlace& place,
                                          SharedNames& out) { visit_folder(here, place, out); });
            place_shared_files(shared.names);
            b = assemble(top, path);
            break;
        }
    }
    b.node.name = std::move(name);
    b.node.path = path;
    return b;
}

std::expected<ScanResult, std::string> scan_directory(const std::string& requested,
                                                      const WalkStop* stop) {
    const auto start = std::chrono::steady_clock::now();
    // No path is the whole computer, as for the search: the core knows where that starts.
    const std::string given = requested.empty() ? platform::whole_computer_root() : requested;
    // A path shown with U+FFFD for a name that is not UTF-8 still reaches that entry.
    const std::string path = platform::reachable_path(given);
    if (!platform::path_metadata(path, /*follow_links=*/true))
        return std::unexpected("Path does not exist: " + given);

    auto built = build_node(path, kScanDepth, platform::MountTable::read(), stop);
    if (is_stopped(stop)) return std::unexpected(std::string(kScanStoppedText));
    if (!built) return std::unexpected("Failed to scan: " + given);

    ScanResult result;
    result.tree = std::move(built->node);
    for (std::size_t i = 0; i < kCategoryCount; ++i)
        result.categories.push_back(CategoryTotal{
            kCategoryNames[i], built->totals.category_bytes[i], built->totals.category_counts[i]});
    const auto elapsed = std::chrono::steady_clock::now() - start;
    result.elapsed_ms = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    return result;
}

}  // namespace quillbay
