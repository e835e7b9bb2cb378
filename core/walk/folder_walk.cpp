#include "core/walk/folder_walk.hpp"

#include "core/walk/mount_rule.hpp"
#include "core/walk/skip_rule.hpp"

namespace quillbay {
namespace walk_detail {
namespace {

using platform::EntryKind;
using platform::Folder;
using platform::ListedType;

// The longest relative path a folder is reached by; past it, its parent is held open after all.
constexpr std::size_t kLongestBelow = 2048;

WalkKind kind_of(EntryKind kind) {
    switch (kind) {
        case EntryKind::folder:
            return WalkKind::folder;
        case EntryKind::link:
            return WalkKind::link;
        case EntryKind::file:
            break;
    }
    return WalkKind::file;
}

struct ListContext {
    const WalkShared& shared;
    const OpenFolder& here;
    EntryFn fn;
    void* ctx;
};

void list_one(ListContext& c, std::string_view name, ListedType type) {
    // A stopped walk lets the rest of a large listing pass unread.
    if (c.shared.stopped()) return;
    if (is_skipped_entry_name(name, c.shared.style)) return;
    WalkEntry entry(c.here.self->folder, name);
    switch (type) {
        case ListedType::folder:
            entry.kind = WalkKind::folder;
            break;
        case ListedType::link:
            entry.kind = WalkKind::link;
            break;
        case ListedType::other:
            entry.kind = WalkKind::file;
            break;
        case ListedType::unknown: {
            // Some network and older file systems leave the type out of the listing.
            const auto* meta = entry.metadata();
            if (!meta) return;
            entry.kind = kind_of(meta->kind);
            break;
        }
    }
    if (entry.kind == WalkKind::folder) {
        const MountSite* site = c.here.passage.sites ? c.here.passage.sites->child(name) : nullptr;
        entry.passage = Passage{c.here.passage.device, site, false};
        if (site && site->mount_point()) {
            // The device is read from the entry, not from the folder opened: the rule is decided
            // before anything is opened.
            const auto* meta = entry.metadata();
            if (!meta) return;
            if (meta->kind != EntryKind::folder) {
                entry.kind = kind_of(meta->kind);  // no longer a folder since it was listed
            } else {
                switch (mount_verdict(*c.shared.table, c.here.passage.device, meta->device)) {
                    case MountVerdict::leave_out:
                        return;
                    case MountVerdict::single_entry:
                        entry.kind = WalkKind::mount_point;
                        break;
                    case MountVerdict::enter:
                        entry.passage.device = meta->device;
                        entry.passage.crossing = true;
                        break;
                }
            }
        }
    }
    c.fn(c.ctx, entry);
}

}  // namespace

std::optional<OpenFolder> open_pending(WalkShared& shared, Held anchor, std::string below,
                                       const Passage& passage) {
    if (below.empty()) return OpenFolder{std::move(anchor), nullptr, {}, passage};
    // Only a folder the mount rule let the walk cross into may be a mount point; any other that
    // became one since the table was read is not opened.
    auto opened = anchor->folder.open_below(below, /*same_mount=*/!passage.crossing);
    if (!opened) return std::nullopt;
    auto self = std::make_shared<const HeldFolder>(std::move(*opened), shared.held);
    // A mount point crossed is an anchor of its own: nothing below it is reached from above it.
    if (passage.crossing) return OpenFolder{std::move(self), nullptr, {}, passage};
    return OpenFolder{std::move(self), std::move(anchor), std::move(below), passage};
}

std::pair<Held, std::string> route_to(const WalkShared& shared, const OpenFolder& parent,
                                      std::string_view name, const Passage& passage) {
    const bool from_above = parent.anchor && !passage.crossing &&
                            shared.held.load(std::memory_order_relaxed) > shared.hold_up_to &&
                            parent.below.size() + 1 + name.size() <= kLongestBelow;
    if (!from_above) return {parent.self, std::string(name)};
    std::string below;
    below.reserve(parent.below.size() + 1 + name.size());
    below.append(parent.below).push_back('/');
    below.append(name);
    return {parent.anchor, std::move(below)};
}

bool list_entries(const WalkShared& shared, const OpenFolder& here, EntryFn fn, void* ctx) {
    ListContext c{shared, here, fn, ctx};
    return here.self->folder.list(
        [&c](std::string_view name, ListedType type) { list_one(c, name, type); });
}

}  // namespace walk_detail

namespace {

using platform::EntryKind;
using platform::Folder;
using platform::Metadata;

RootLook root_of(std::optional<Metadata> meta, const std::function<std::optional<Folder>()>& open,
                 std::shared_ptr<const platform::MountTable> table, VirtualRoot on_virtual,
                 const WalkStop* stop) {
    const auto may_start = [&](std::uint64_t device) {
        return on_virtual == VirtualRoot::walk || may_start_on(*table, device);
    };
    RootLook look;
    if (!meta) return look;
    look.meta = *meta;
    // Nothing on a kernel's virtual file system is a file of a disk, not even a single one.
    if (!may_start(meta->device)) {
        look.kind = RootLook::Kind::refused;
        return look;
    }
    if (meta->kind != EntryKind::folder) {
        look.kind = RootLook::Kind::entry;
        return look;
    }
    auto folder = open();
    if (!folder) {
        look.kind = RootLook::Kind::unreadable;
        return look;
    }
    // What was opened is what is walked: were it swapped since it was read, its own device
    // decides.
    if (auto own = folder->metadata(); own && own->device != meta->device) {
        if (!may_start(own->device)) {
            look.kind = RootLook::Kind::refused;
            return look;
        }
        look.meta.device = own->device;
    }

    auto shared = std::make_shared<walk_detail::WalkShared>();
    shared->style = platform::path_style();
    shared->stop = stop;
    if (!table->points.empty()) {
        const auto real = folder->real_path();
        shared->sites =
            real ? MountSites::below(*table, *real, shared->style) : MountSites::everywhere();
    }
    shared->table = std::move(table);
    auto held = std::make_shared<const walk_detail::HeldFolder>(std::move(*folder), shared->held);
    const Passage passage{look.meta.device, shared->sites.top(), false};
    look.kind = RootLook::Kind::folder;
    look.root = WalkRoot{std::move(shared), std::move(held), passage};
    return look;
}

}  // namespace

RootLook look_at_root(const std::string& path, bool follow_link,
                      std::shared_ptr<const platform::MountTable> table, VirtualRoot on_virtual,
                      const WalkStop* stop) {
    return root_of(
        platform::path_metadata(path, follow_link), [&] { return Folder::open(path, follow_link); },
        std::move(table), on_virtual, stop);
}

RootLook look_at_root(const Folder& parent, std::string_view name,
                      std::shared_ptr<const platform::MountTable> table, VirtualRoot on_virtual,
                      const WalkStop* stop) {
    return root_of(
        parent.child_metadata(name), [&] { return parent.open_child(name); }, std::move(table),
        on_virtual, stop);
}

}  // namespace quillbay
