#include "core/storage/measure_path.hpp"

#include "core/parallel.hpp"
#include "core/storage/skipped_names.hpp"

namespace quillbay {
namespace {

using platform::EntryKind;
using platform::Folder;
using platform::ListedType;
using platform::MountPolicy;

// One folder still to be measured: the entry `name` of `parent`, or `parent` itself when
// `name` is empty (the walk's root, opened by the caller).
struct PendingFolder {
    std::shared_ptr<const Folder> parent;
    std::string name;
    std::uint64_t parent_device = 0;
};

struct Walk {
    std::shared_ptr<const platform::MountTable> mounts;

    void visit(PendingFolder item, PathTotals& totals,
               const std::function<void(PendingFolder)>& spawn) const {
        std::shared_ptr<const Folder> folder;
        std::uint64_t device = item.parent_device;
        if (item.name.empty()) {
            folder = std::move(item.parent);
        } else {
            // The mount rule is read from the entry before it is opened: opening a mount point
            // that must not be entered can be enough to wake an automounter.
            auto meta = item.parent->child_metadata(item.name);
            if (!meta) return;
            if (meta->kind != EntryKind::folder) {
                totals.add_file(category_of_name(item.name), counted_size(*meta));
                return;
            }
            if (meta->device != item.parent_device) {
                switch (mounts->policy_of(meta->device)) {
                    case MountPolicy::hidden:
                        return;
                    case MountPolicy::opaque:
                        totals.add_file(category_of_name(item.name), counted_size(*meta));
                        return;
                    case MountPolicy::enter:
                        break;
                }
            }
            auto opened = item.parent->open_child(item.name);
            item.parent.reset();  // let the parent's descriptor go as soon as it is not needed
            if (!opened) return;
            device = meta->device;
            folder = std::make_shared<const Folder>(std::move(*opened));
        }

        folder->list([&](std::string_view name, ListedType type) {
            if (is_skipped_entry_name(name)) return;
            if (type == ListedType::folder) {
                spawn(PendingFolder{folder, std::string(name), device});
                return;
            }
            auto meta = folder->child_metadata(name);
            if (!meta) return;
            if (meta->kind == EntryKind::folder) {
                spawn(PendingFolder{folder, std::string(name), device});
                return;
            }
            totals.add_file(category_of_name(name), counted_size(*meta));
        });
    }
};

}  // namespace

PathTotals measure_folder(Folder folder, std::uint64_t device,
                          std::shared_ptr<const platform::MountTable> mounts) {
    Walk walk{std::move(mounts)};
    PendingFolder root{std::make_shared<const Folder>(std::move(folder)), {}, device};
    return parallel_expand<PendingFolder, PathTotals>(
        std::move(root), [&walk](PendingFolder item, PathTotals& totals, auto& spawn) {
            walk.visit(std::move(item), totals, spawn);
        });
}

std::uint64_t counted_size(const platform::Metadata& m) {
    return m.length >= kOnDiskSizeFrom ? m.on_disk : m.length;
}

PathTotals measure_path(const std::string& path) {
    return measure_path(path, platform::MountTable::read());
}

PathTotals measure_path(const std::string& path,
                        std::shared_ptr<const platform::MountTable> mounts) {
    PathTotals totals;
    if (is_skipped_name(path)) return totals;
    auto meta = platform::path_metadata(path, /*follow_links=*/false);
    if (!meta) return totals;
    if (meta->kind != EntryKind::folder) {
        totals.add_file(category_of_name(platform::last_component(path)), counted_size(*meta));
        return totals;
    }
    if (mounts->is_virtual(meta->device)) return totals;
    auto folder = Folder::open(path);
    if (!folder) return totals;
    return measure_folder(std::move(*folder), meta->device, std::move(mounts));
}

PathTotals measure_entry(const Folder& parent, std::string_view name) {
    PathTotals totals;
    if (is_skipped_entry_name(name)) return totals;
    auto meta = parent.child_metadata(name);
    if (!meta) return totals;
    if (meta->kind != EntryKind::folder) {
        totals.add_file(category_of_name(name), counted_size(*meta));
        return totals;
    }
    auto mounts = platform::MountTable::read();
    if (mounts->is_virtual(meta->device)) return totals;
    auto folder = parent.open_child(name);
    if (!folder) return totals;
    return measure_folder(std::move(*folder), meta->device, std::move(mounts));
}

}  // namespace quillbay
