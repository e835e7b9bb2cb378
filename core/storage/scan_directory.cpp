#include "core/storage/scan_directory.hpp"

#include <algorithm>
#include <chrono>
#include <memory>

#include "core/parallel.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/path_reach.hpp"
#include "core/storage/measure_path.hpp"
#include "core/storage/skipped_names.hpp"

namespace quillbay {
namespace {

using platform::EntryKind;
using platform::Folder;
using platform::Metadata;
using platform::MountPolicy;
using platform::MountTable;

struct ScanContext {
    std::shared_ptr<const MountTable> mounts;
};

BuiltNode leaf(std::string_view name, const Metadata& meta) {
    BuiltNode b;
    auto category = category_of_name(name);
    auto size = counted_size(meta);
    b.totals.add_file(category, size);
    b.node.size = size;
    b.node.file_count = 1;
    b.node.category = category;
    b.node.is_dir = false;
    return b;
}

BuiltNode folder_from_totals(PathTotals totals) {
    BuiltNode b;
    b.node.size = totals.size;
    b.node.file_count = totals.file_count;
    b.node.category = dominant_category(totals);
    b.node.is_dir = true;
    b.totals = totals;
    return b;
}

// What one entry of a listed folder gives. Files stay this small record, so the many small
// files near the top of a tree cost no node, name or path; only folders are built out.
struct Entry {
    bool present = false;
    std::uint64_t size = 0;
    FileCategory category = FileCategory::other;
    std::unique_ptr<BuiltNode> folder;
};

Entry file_entry(std::string_view name, const Metadata& meta) {
    return Entry{true, counted_size(meta), category_of_name(name), nullptr};
}

BuiltNode build_folder(std::shared_ptr<const Folder> folder, std::uint64_t device,
                       const std::string& path, int depth, const ScanContext& ctx);

Entry build_entry(const std::shared_ptr<const Folder>& parent, std::uint64_t parent_device,
                  const std::string& parent_path, std::string_view name, int depth,
                  const ScanContext& ctx) {
    if (is_skipped_entry_name(name)) return {};
    auto meta = parent->child_metadata(name);
    if (!meta) return {};
    if (meta->kind != EntryKind::folder) return file_entry(name, *meta);
    if (meta->device != parent_device) {
        switch (ctx.mounts->policy_of(meta->device)) {
            case MountPolicy::hidden:
                return {};
            case MountPolicy::opaque:
                return file_entry(name, *meta);
            case MountPolicy::enter:
                break;
        }
    }

    auto path = platform::join_path(parent_path, name);
    auto b = std::make_unique<BuiltNode>();
    auto opened = parent->open_child(name);
    if (!opened) {
        // An unreadable folder counts nothing and is dropped by the size rule.
        *b = folder_from_totals({});
    } else if (depth <= 0) {
        *b = folder_from_totals(measure_folder(std::move(*opened), meta->device, ctx.mounts));
    } else {
        *b = build_folder(std::make_shared<const Folder>(std::move(*opened)), meta->device, path,
                          depth, ctx);
    }
    b->node.name = std::string(name);
    b->node.path = std::move(path);
    Entry e{true, b->node.size, b->node.category, nullptr};
    e.folder = std::move(b);
    return e;
}

// Lists `folder` and builds its entries one level less deep, combined in listing order.
BuiltNode build_folder(std::shared_ptr<const Folder> folder, std::uint64_t device,
                       const std::string& path, int depth, const ScanContext& ctx) {
    std::vector<std::string> names;
    folder->list([&](std::string_view name, platform::ListedType) { names.emplace_back(name); });

    auto entries = parallel_map(names, [&](const std::string& name) {
        return build_entry(folder, device, path, name, depth - 1, ctx);
    });

    BuiltNode result;
    std::vector<ScanNode> kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (!e.present) continue;
        result.node.size += e.size;
        if (e.folder) {
            result.totals += e.folder->totals;
            result.node.file_count += e.folder->node.file_count;
        } else {
            result.totals.add_file(e.category, e.size);
            result.node.file_count += 1;
        }
        // Dropping the small ones before the stable sort keeps the same order as after it.
        if (e.size < kSmallestKeptChild) continue;
        if (e.folder) {
            kept.push_back(std::move(e.folder->node));
        } else {
            kept.push_back(ScanNode{
                names[i], platform::join_path(path, names[i]), {}, e.size, 1, e.category, false});
        }
    }
    std::ranges::stable_sort(kept, std::greater<>{}, &ScanNode::size);
    if (kept.size() > kMostKeptChildren) kept.resize(kMostKeptChildren);
    result.node.children = std::move(kept);
    result.node.category = dominant_category(result.totals);
    result.node.is_dir = true;
    return result;
}

std::optional<BuiltNode> build_root(const std::string& path, int depth, const ScanContext& ctx) {
    if (is_skipped_name(path)) return std::nullopt;
    auto meta = platform::path_metadata(path, /*follow_links=*/false);
    if (!meta) return std::nullopt;

    auto own_name = platform::last_component(path);
    std::string name(own_name.empty() ? std::string_view(path) : own_name);
    // Nothing on a kernel's virtual file system is a file of the disk, not even a single one.
    if (ctx.mounts->is_virtual(meta->device)) return std::nullopt;
    BuiltNode b;
    if (meta->kind != EntryKind::folder) {
        b = leaf(name, *meta);
    } else {
        auto folder = Folder::open(path);
        if (!folder) {
            b = folder_from_totals({});
        } else if (depth <= 0) {
            b = folder_from_totals(measure_folder(std::move(*folder), meta->device, ctx.mounts));
        } else {
            b = build_folder(std::make_shared<const Folder>(std::move(*folder)), meta->device, path,
                             depth, ctx);
        }
    }
    b.node.name = std::move(name);
    b.node.path = path;
    return b;
}

}  // namespace

std::optional<BuiltNode> build_node(const std::string& path, int depth) {
    return build_root(path, depth, ScanContext{MountTable::read()});
}

std::expected<ScanResult, std::string> scan_directory(const std::string& given) {
    const auto start = std::chrono::steady_clock::now();
    // A path shown with U+FFFD for a name that is not UTF-8 still reaches that entry.
    const std::string path = platform::reachable_path(given);
    if (!platform::path_metadata(path, /*follow_links=*/true))
        return std::unexpected("Path does not exist: " + given);

    auto built = build_node(path, kScanDepth);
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
