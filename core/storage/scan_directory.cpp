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
    std::unique_ptr<FolderRecord> folder;
};

// What the walk gathers for one folder of the kept tree. A folder with depth left keeps its
// slots in listing order and counts its own files; a folder at the depth limit keeps no slots and
// counts everything below it, added by each folder under it as it is visited.
struct FolderRecord {
    std::vector<Slot> slots;
    PathTotals totals;
    std::mutex adding;  // for the folders below the depth limit adding into `totals`
};

// The visitor's record of a folder: the record it fills and the depth left to build.
struct ScanPlace {
    FolderRecord* record = nullptr;
    int depth = 0;
};

struct NoOutput {
    NoOutput& operator+=(const NoOutput&) { return *this; }
};

// Files read side by side once a folder of the kept tree holds this many.
constexpr std::size_t kFilesReadSideBySide = 128;

// A folder below the depth limit adds its files into its ancestor's record at the limit.
void visit_measured_folder(const WalkFolder<ScanPlace>& here, ScanPlace& place) {
    PathTotals mine;
    here.list([&](WalkEntry& entry) {
        if (entry.kind == WalkKind::folder) {
            here.enter(entry, ScanPlace{place.record, place.depth - 1});
        } else if (const auto* meta = entry.metadata()) {
            mine.add_file(category_of_name(entry.name), counted_size(*meta));
        }
    });
    std::lock_guard lock(place.record->adding);
    place.record->totals += mine;
}

// A folder of the kept tree: its entries become slots in listing order. The whole folder is
// listed first, so that the files of a large one are read side by side.
void visit_kept_folder(const WalkFolder<ScanPlace>& here, ScanPlace& place) {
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
            here.enter(entry.name, entry.passage, ScanPlace{child.get(), place.depth - 1});
            record.slots.push_back(Slot{std::move(entry.name), 0, {}, std::move(child)});
            continue;
        }
        if (!metas[i]) continue;  // gone since it was listed: it counts nothing
        const auto size = counted_size(*metas[i]);
        const auto category = category_of_name(entry.name);
        record.totals.add_file(category, size);
        if (size >= kSmallestKeptChild)
            record.slots.push_back(Slot{std::move(entry.name), size, category, nullptr});
    }
}

void visit_folder(const WalkFolder<ScanPlace>& here, ScanPlace& place) {
    if (place.depth <= 0)
        visit_measured_folder(here, place);
    else
        visit_kept_folder(here, place);
}

// The node of a folder from its record, once the walk is done. Its depth is at most the scan's,
// so this recursion is bounded whatever the depth of the tree.
BuiltNode assemble(FolderRecord& record, const std::string& path) {
    BuiltNode b;
    b.totals = record.totals;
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
                                    false});
            continue;
        }
        BuiltNode child = assemble(*slot.folder, child_path);
        slot.folder.reset();
        b.totals += child.totals;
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
            b.node = ScanNode{{}, {}, {}, size, 1, category, false};
            break;
        }
        case RootLook::Kind::unreadable: {
            FolderRecord empty;
            b = assemble(empty, path);
            break;
        }
        case RootLook::Kind::folder: {
            FolderRecord top;
            walk_tree<NoOutput>(std::move(*look.root), ScanPlace{&top, depth},
                                [](const WalkFolder<ScanPlace>& here, ScanPlace& place, NoOutput&) {
                                    visit_folder(here, place);
                                });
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
