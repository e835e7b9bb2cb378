/*
 * Works out how many bytes removing items gives back. held_bytes measures an item while it is
 * still in place, splitting its files into a plain sum for those with one name and a list for
 * those with several. FreedBytes::record then turns each measurement into freed bytes, remembering
 * the names already gone, so items must be recorded in the order they go.
 */
#include "core/storage/freed_bytes.hpp"

#include "core/storage/measure_path.hpp"
#include "core/walk/folder_walk.hpp"
#include "core/walk/skip_rule.hpp"

namespace quillbay {
namespace {

struct NoPlace {};

}  // namespace

void hold_file(HeldBytes& held, const platform::Metadata& meta) {
    const std::uint64_t size = occupied_size(meta);
    if (meta.links > 1)
        held.shared.push_back(SharedName{meta.device, meta.file_id, meta.links, size});
    else
        held.sole += size;
}

// Starts from an empty tally, so names held by other items do not help: two names of a file with
// three free nothing.
std::uint64_t freed_alone(const HeldBytes& held) {
    FreedBytes alone;
    return alone.record(held);
}

HeldBytes& HeldBytes::operator+=(const HeldBytes& o) {
    sole += o.sole;
    // Entries for the same file are kept apart, since record counts names by counting entries.
    shared.insert(shared.end(), o.shared.begin(), o.shared.end());
    return *this;
}

HeldBytes held_bytes(const platform::Folder& parent, std::string_view name,
                     std::shared_ptr<const platform::MountTable> mounts) {
    HeldBytes held;
    if (is_skipped_entry_name(name)) return held;
    auto look = look_at_root(parent, name, std::move(mounts));
    switch (look.kind) {
        case RootLook::Kind::entry:
            hold_file(held, look.meta);
            return held;
        case RootLook::Kind::folder:
            break;
        default:
            return held;
    }
    return walk_tree<HeldBytes>(std::move(*look.root), NoPlace{},
                                [](const WalkFolder<NoPlace>& here, NoPlace&, HeldBytes& out) {
                                    here.list([&](WalkEntry& entry) {
                                        if (entry.kind == WalkKind::folder)
                                            here.enter(entry, NoPlace{});
                                        else if (const auto* meta = entry.metadata())
                                            hold_file(out, *meta);
                                    });
                                });
}

// The tally lasts between calls. For a 4096-byte file with two names in two items, the first call
// brings its count to 1 and adds nothing, the second to 2 and adds 4096. Recording an item twice
// would count its names twice.
std::uint64_t FreedBytes::record(const HeldBytes& item) {
    std::uint64_t freed = item.sole;
    for (const auto& name : item.shared) {
        // Counted on the name that leaves the file without any: a link count that grew during
        // the walk, or names the removals never reach, leave it on the disk.
        if (++names_gone_[Key{name.device, name.file_id}] == name.links) freed += name.size;
    }
    return freed;
}

}  // namespace quillbay
