/*
 * Puts trashed items back where they came from and reports, path by path, which went back and
 * which did not. The restore record kept in the trash supplies the destination: undo_trash reads
 * it, recorded_place turns it into a plain absolute path, and that path has to equal the one the
 * item was given with before anything moves. A failed check is noted with its reason and the loop
 * goes on, so one bad item does not stop the rest.
 */
#include "core/storage/trash_undo.hpp"

#include "core/platform/mount_table.hpp"

namespace quillbay {
namespace {

constexpr std::string_view kRecordSuffix = ".trashinfo";

// Whether every component of the relative `path` names an entry: none empty, "." or "..".
bool plain_components(std::string_view path) {
    // An empty path is refused on the first pass, and so is a doubled or trailing slash: "a//b"
    // yields "a", then an empty part.
    while (true) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace

std::expected<std::string, std::string> recorded_place(std::string_view recorded,
                                                       std::string_view top) {
    std::string place;
    if (recorded.starts_with('/')) {
        place = std::string(recorded);
        if (!top.empty()) {
            // A volume's trash may keep an absolute path, but only one on that volume.
            const std::string prefix = top == "/" ? std::string("/") : std::string(top) + "/";
            // The slash that ends the prefix keeps a sibling folder out: with top "/mnt/usb",
            // "/mnt/usb2/a" does not start with "/mnt/usb/".
            if (!place.starts_with(prefix))
                return std::unexpected("its record names " + place + ", outside the volume " +
                                       std::string(top) + " its trash belongs to");
        }
    } else {
        if (top.empty())
            return std::unexpected("its record names " + std::string(recorded) +
                                   ", which is not an absolute path");
        // With top "/mnt/usb", "docs/a.txt" becomes "/mnt/usb/docs/a.txt". The root is joined
        // apart, since "//docs" would fail the component check below.
        place = top == "/" ? "/" + std::string(recorded)
                           : std::string(top) + "/" + std::string(recorded);
    }
    // The prefix test compares text alone, so "/mnt/usb/../x" passes it and is stopped here.
    // Dropping the leading slash keeps it from counting as an empty component; `place` is never
    // empty at this point.
    if (!plain_components(std::string_view(place).substr(1)))
        return std::unexpected("its record names " + place + ", which is no plain path");
    return place;
}

void write_json(JsonWriter& w, const UndoneTrash& undone) {
    w.begin_object();
    w.key("restored").begin_array();
    for (const auto& path : undone.restored) w.value(path);
    w.end_array();
    w.key("failed").begin_array();
    for (const auto& p : undone.failed) {
        w.begin_object();
        w.key("path").value(p.path);
        w.key("reason").value(p.reason);
        w.end_object();
    }
    w.end_array();
    w.end_object();
}

UndoneTrash undo_trash(const std::vector<TrashedItem>& items, const platform::TrashBins& bins) {
    UndoneTrash undone;
    for (const auto& item : items) {
        auto fail = [&](std::string reason) {
            undone.failed.push_back({item.path, std::move(reason)});
        };
        // The name is looked up as a single entry of the bin's folders, so one that could lead
        // elsewhere is refused before any lookup.
        if (item.name.empty() || item.name == "." || item.name == ".." ||
            item.name.find('/') != std::string::npos) {
            fail("it names no item of the trash");
            continue;
        }
        const platform::TrashBin* bin = nullptr;
        for (const auto& b : bins.bins)
            if (b.path == item.trash) bin = &b;
        if (!bin) {
            std::string reason = "its trash folder " + item.trash + " is not one of this user's";
            for (const auto& p : bins.passed_over)
                if (p.path == item.trash) reason = "its trash folder was passed over: " + p.reason;
            fail(std::move(reason));
            continue;
        }
        if (!bin->files.child_metadata(item.name)) {
            fail("it is no longer in the trash");
            continue;
        }
        auto recorded = platform::trash_record_path(*bin, item.name);
        if (!recorded) {
            fail(recorded.error());
            continue;
        }
        auto place = recorded_place(*recorded, bin->top);
        if (!place) {
            fail(place.error());
            continue;
        }
        // The record must still say what the move wrote: one changed since is no record of ours.
        if (*place != item.path) {
            fail("its record now names " + *place + ", not where it was");
            continue;
        }
        // The item moves first and its record goes after: in the other order a failed move would
        // leave an item in the trash with no record of its place. Once the item is back, a record
        // that cannot be deleted does not count as a failure.
        if (auto back = platform::put_back(*bin, item.name, *place); !back) {
            fail(back.error());
            continue;
        }
        (void)platform::delete_for_good(bin->info, item.name + std::string(kRecordSuffix));
        platform::forget_cached_sizes(*bin, {item.name});
        undone.restored.push_back(item.path);
    }
    return undone;
}

UndoneTrash undo_trash(const std::vector<TrashedItem>& items) {
    auto mounts = platform::MountTable::read();
    return undo_trash(items, platform::trash_bins(*mounts));
}

}  // namespace quillbay
