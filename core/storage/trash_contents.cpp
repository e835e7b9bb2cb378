/*
 * Sums up the trash and empties it, either through the system's recycle bin, when that gives
 * figures, or folder by folder over the trash bins found on the mounted volumes. In the second
 * case both jobs list and measure a bin the same way, taking a folder's size from the bin's cache
 * where it still holds. Emptying counts everything first and refuses on a mismatch, then for each
 * bin deletes the items, next their records, and last the cache lines of what is gone.
 */
#include "core/storage/trash_contents.hpp"

#include <algorithm>
#include <map>

#include "core/storage/measure_path.hpp"

namespace quillbay {
namespace {

constexpr std::string_view kRecordSuffix = ".trashinfo";

std::string noun(std::uint64_t n) {
    return n == 1 ? "item" : "items";
}

// The names of the entries of a folder, in listing order.
std::vector<std::string> names_in(const platform::Folder& folder) {
    std::vector<std::string> names;
    folder.list([&](std::string_view name, platform::ListedType) { names.emplace_back(name); });
    return names;
}

// The bytes of one trashed item: a folder's from the cache while its record is unchanged since
// the cache noted it (the cache exists so a large trashed folder is not walked again), anything
// else measured.
std::uint64_t item_bytes(const platform::TrashBin& bin, const std::string& name,
                         const std::map<std::string, platform::CachedFolderSize>& cache,
                         const std::shared_ptr<const platform::MountTable>& mounts) {
    // A cached size counts only when three things hold: the entry is still a folder, its record
    // can be read, and the record's modification time equals the one noted in the cache. A
    // different item trashed later under the same name brings a record with another time, so the
    // old size is not used for it.
    if (auto hit = cache.find(name); hit != cache.end()) {
        auto item = bin.files.child_metadata(name);
        auto record = bin.info.child_metadata(name + std::string(kRecordSuffix));
        if (item && item->kind == platform::EntryKind::folder && record && record->modified &&
            *record->modified == hit->second.record_modified)
            return hit->second.size;
    }
    // Reached for plain files, for folders the cache does not know and for stale cache lines.
    return measure_entry(bin.files, name, mounts).size;
}

// One bin at one moment: the names under its files folder and the sum of their sizes.
struct BinContents {
    std::vector<std::string> items;
    std::uint64_t bytes = 0;
};

BinContents contents_of(const platform::TrashBin& bin,
                        const std::shared_ptr<const platform::MountTable>& mounts) {
    BinContents out;
    out.items = names_in(bin.files);
    std::map<std::string, platform::CachedFolderSize> cache;
    // When the cache names a folder twice, emplace keeps the first line and ignores the later one.
    for (auto& line : platform::cached_folder_sizes(bin)) cache.emplace(line.name, line);
    for (const auto& name : out.items) out.bytes += item_bytes(bin, name, cache, mounts);
    return out;
}

std::string joined(const std::string& folder, const std::string& name) {
    return platform::join_path(folder, name);
}

}  // namespace

void write_json(JsonWriter& w, const TrashSummary& summary) {
    w.begin_object();
    w.key("items").value(summary.items);
    w.key("bytes").value(summary.bytes);
    w.key("folders").begin_array();
    for (const auto& f : summary.folders) {
        w.begin_object();
        w.key("path").value(f.path);
        w.key("items").value(f.items);
        w.key("bytes").value(f.bytes);
        w.end_object();
    }
    w.end_array();
    w.key("passed_over").begin_array();
    for (const auto& p : summary.passed_over) {
        w.begin_object();
        w.key("path").value(p.path);
        w.key("reason").value(p.reason);
        w.end_object();
    }
    w.end_array();
    w.end_object();
}

void write_json(JsonWriter& w, const EmptiedTrash& emptied) {
    w.begin_object();
    w.key("items").value(emptied.items);
    w.key("bytes").value(emptied.bytes);
    w.key("failed").begin_array();
    for (const auto& p : emptied.failed) {
        w.begin_object();
        w.key("path").value(p.path);
        w.key("reason").value(p.reason);
        w.end_object();
    }
    w.end_array();
    w.key("passed_over").begin_array();
    for (const auto& p : emptied.passed_over) {
        w.begin_object();
        w.key("path").value(p.path);
        w.key("reason").value(p.reason);
        w.end_object();
    }
    w.end_array();
    w.end_object();
}

TrashSummary trash_summary(const platform::TrashBins& bins,
                           std::shared_ptr<const platform::MountTable> mounts) {
    TrashSummary summary;
    for (const auto& bin : bins.bins) {
        auto contents = contents_of(bin, mounts);
        // A bin with nothing in it still gets its row, with zero items and zero bytes.
        summary.folders.push_back({bin.path, contents.items.size(), contents.bytes});
        summary.items += contents.items.size();
        summary.bytes += contents.bytes;
    }
    for (const auto& p : bins.passed_over) summary.passed_over.push_back({p.path, p.reason});
    return summary;
}

// Where the system has a recycle bin of its own, its figures are the whole answer and the folder
// lists stay empty. Otherwise one reading of the mount table serves both to find the bins and to
// measure in them.
TrashSummary trash_summary() {
    if (auto bin = platform::recycle_bin_figures()) {
        TrashSummary summary;
        summary.items = bin->items;
        summary.bytes = bin->bytes;
        return summary;
    }
    auto mounts = platform::MountTable::read();
    return trash_summary(platform::trash_bins(*mounts), mounts);
}

std::string changed_trash_text(std::uint64_t now, std::uint64_t confirmed) {
    return "The trash now holds " + std::to_string(now) + " " + noun(now) + ", not the " +
           std::to_string(confirmed) +
           " you confirmed; nothing was deleted. Look again and empty it if you still want to.";
}

std::expected<EmptiedTrash, std::string> empty_trash(
    const platform::TrashBins& bins, std::uint64_t confirmed_items,
    std::shared_ptr<const platform::MountTable> mounts) {
    // Counted again now: what is deleted is what the user was told about, or nothing.
    std::vector<BinContents> contents;
    // The count runs over all bins together, since the user confirmed one total: bins of 3 and 4
    // items pass only for a confirmed 7.
    std::uint64_t now = 0;
    for (const auto& bin : bins.bins) {
        contents.push_back(contents_of(bin, mounts));
        now += contents.back().items.size();
    }
    // This has to come before the first deletion. Both fewer and more items than confirmed are
    // refused, and since only the number is compared, one item swapped for another passes.
    if (now != confirmed_items) return std::unexpected(changed_trash_text(now, confirmed_items));

    EmptiedTrash emptied;
    for (std::size_t i = 0; i < bins.bins.size(); ++i) {
        const auto& bin = bins.bins[i];
        std::map<std::string, platform::CachedFolderSize> cache;
        for (auto& line : platform::cached_folder_sizes(bin)) cache.emplace(line.name, line);
        std::vector<std::string> gone;
        for (const auto& name : contents[i].items) {
            // Measured before the deletion, as there is nothing left to measure afterwards. The
            // bytes are added only once the deletion succeeded.
            const std::uint64_t bytes = item_bytes(bin, name, cache, mounts);
            auto deleted = platform::delete_for_good(bin.files, name);
            if (!deleted) {
                emptied.failed.push_back(
                    {joined(joined(bin.path, "files"), name), deleted.error()});
                // A failed item is reported and the rest go on. It stays out of gone, so its cache
                // line is not forgotten.
                continue;
            }
            gone.push_back(name);
            emptied.items += 1;
            emptied.bytes += bytes;
        }
        // Then the records: those of the items just deleted and those whose item was already
        // gone. A record whose item stays (it could not be deleted) stays with it.
        const auto kept = names_in(bin.files);
        // The files folder was listed again just above, after the deletions, so an item that could
        // not be deleted is found there and its record is spared.
        for (const auto& record : names_in(bin.info)) {
            if (!record.ends_with(kRecordSuffix)) continue;
            // The record "photo.jpg.trashinfo" belongs to the item "photo.jpg": the suffix takes
            // 10 of its 19 characters.
            const std::string item = record.substr(0, record.size() - kRecordSuffix.size());
            if (std::find(kept.begin(), kept.end(), item) != kept.end()) continue;
            // A record that cannot be deleted is listed as failed, but its item stays in the count
            // of deleted ones.
            if (auto deleted = platform::delete_for_good(bin.info, record); !deleted)
                emptied.failed.push_back(
                    {joined(joined(bin.path, "info"), record), deleted.error()});
        }
        // Only the names really deleted are passed on, so folders that stayed keep their cached
        // sizes.
        platform::forget_cached_sizes(bin, gone);
    }
    for (const auto& p : bins.passed_over) emptied.passed_over.push_back({p.path, p.reason});
    return emptied;
}

std::expected<EmptiedTrash, std::string> empty_trash(std::uint64_t confirmed_items) {
    if (auto bin = platform::recycle_bin_figures()) {
        if (bin->items != confirmed_items)
            return std::unexpected(changed_trash_text(bin->items, confirmed_items));
        if (auto emptied = platform::empty_recycle_bin(); !emptied)
            return std::unexpected("Could not empty the Recycle Bin: " + emptied.error());
        // The answer repeats the figures read before the bin was emptied; the system's call
        // empties it as a whole, so no single failures are listed.
        return EmptiedTrash{bin->items, bin->bytes, {}, {}};
    }
    auto mounts = platform::MountTable::read();
    return empty_trash(platform::trash_bins(*mounts), confirmed_items, mounts);
}

}  // namespace quillbay
