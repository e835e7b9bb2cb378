#include "core/storage/measure_path.hpp"

#include "core/walk/folder_walk.hpp"
#include "core/walk/skip_rule.hpp"

namespace quillbay {
namespace {

struct NoPlace {};

// Every file below the root counted once, in whatever order the pool visits the folders.
PathTotals measure_root(RootLook look, std::string_view name) {
    PathTotals totals;
    switch (look.kind) {
        case RootLook::Kind::entry:
            totals.add_file(category_of_name(name), counted_size(look.meta));
            return totals;
        case RootLook::Kind::folder:
            break;
        default:
            return totals;
    }
    return walk_tree<PathTotals>(std::move(*look.root), NoPlace{},
                                 [](const WalkFolder<NoPlace>& here, NoPlace&, PathTotals& out) {
                                     here.list([&](WalkEntry& entry) {
                                         if (entry.kind == WalkKind::folder) {
                                             here.enter(entry, NoPlace{});
                                         } else if (const auto* meta = entry.metadata()) {
                                             out.add_file(category_of_name(entry.name),
                                                          counted_size(*meta));
                                         }
                                     });
                                 });
}

}  // namespace

std::uint64_t counted_size(const platform::Metadata& m) {
    return m.length >= kOnDiskSizeFrom ? m.on_disk : m.length;
}

PathTotals measure_path(const std::string& path) {
    return measure_path(path, platform::MountTable::read());
}

PathTotals measure_path(const std::string& path,
                        std::shared_ptr<const platform::MountTable> mounts, const WalkStop* stop) {
    if (is_skipped_name(path)) return {};
    return measure_root(
        look_at_root(path, /*follow_link=*/false, std::move(mounts), VirtualRoot::refuse, stop),
                        platform::last_component(path));
}

PathTotals measure_entry(const platform::Folder& parent, std::string_view name) {
    return measure_entry(parent, name, platform::MountTable::read());
}

PathTotals measure_entry(const platform::Folder& parent, std::string_view name,
                         std::shared_ptr<const platform::MountTable> mounts,
                         const WalkStop* stop) {
    if (is_skipped_entry_name(name)) return {};
    return measure_root(look_at_root(parent, name, std::move(mounts), VirtualRoot::refuse, stop),
                        name);
}

}  // namespace quillbay
