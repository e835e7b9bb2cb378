/*
 * Measures one file or folder into a PathTotals. The public functions turn away skipped names,
 * look at the root and pass it to measure_root, which counts a single entry directly or walks a
 * folder's tree. Each file feeds two tallies: its share goes into the totals, and its whole size
 * into what the item holds, from which the freed bytes are worked out at the end.
 */
#include "core/storage/measure_path.hpp"

#include "core/storage/freed_bytes.hpp"
#include "core/walk/folder_walk.hpp"
#include "core/walk/skip_rule.hpp"

namespace quillbay {
namespace {

struct NoPlace {};

// The totals, and every name met of a file with several for what the item frees.
struct Measured {
    PathTotals totals;
    HeldBytes held;
    // Joins partial results of a walk, so a field added to this struct must be added here as well
    // or its counts are lost.
    Measured& operator+=(const Measured& o) {
        totals += o.totals;
        held += o.held;
        return *this;
    }
};

// The two sizes differ on purpose: a 100-byte file with two names adds 50 to the totals for each
// name met, but is held at 100, since removing its last name frees all of it.
void count(Measured& out, std::string_view name, const platform::Metadata& meta) {
    out.totals.add_file(category_of_name(name), counted_size(meta));
    out.totals.saw_modified(meta.modified);
    hold_file(out.held, meta);
}

// Every file below the root counted once, in whatever order the pool visits the folders.
PathTotals measure_root(RootLook look, std::string_view name) {
    Measured m;
    switch (look.kind) {
        case RootLook::Kind::entry:
            count(m, name, look.meta);
            break;
        case RootLook::Kind::folder:
            m = walk_tree<Measured>(std::move(*look.root), NoPlace{},
                                    [](const WalkFolder<NoPlace>& here, NoPlace&, Measured& out) {
                                        here.list([&](WalkEntry& entry) {
                                            if (entry.kind == WalkKind::folder)
                                                here.enter(entry, NoPlace{});
                                            else if (const auto* meta = entry.metadata())
                                                count(out, entry.name, *meta);
                                        });
                                    });
            break;
        default:
            break;
    }
    // Worked out only once the whole item is gathered. A file with one name in each of two
    // subfolders is freed by neither alone, but is freed by their common parent.
    m.totals.frees = freed_alone(m.held);
    return m.totals;
}

}  // namespace

std::uint64_t occupied_size(const platform::Metadata& m) {
    return m.kind == platform::EntryKind::link ? m.length : m.on_disk;
}

std::uint64_t counted_size(const platform::Metadata& m) {
    const std::uint64_t size = occupied_size(m);
    // Ten bytes under three names count 3 each, 9 in all. A link count of 0 takes the other
    // branch, so nothing is divided by zero.
    return m.links > 1 ? size / m.links : size;
}

PathTotals measure_path(const std::string& path) {
    return measure_path(path, platform::MountTable::read());
}

PathTotals measure_path(const std::string& path,
                        std::shared_ptr<const platform::MountTable> mounts, const WalkStop* stop) {
    // The answer for a skipped name is all zeros with no modified time, the same as for an empty
    // folder.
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
    // Here the name stands alone, without a path, and it also decides the category when the entry
    // is a file.
    if (is_skipped_entry_name(name)) return {};
    return measure_root(look_at_root(parent, name, std::move(mounts), VirtualRoot::refuse, stop),
                        name);
}

}  // namespace quillbay
