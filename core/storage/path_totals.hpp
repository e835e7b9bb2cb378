#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "core/storage/file_category.hpp"

namespace quillbay {

// What `measure_path` counts: bytes and files, in all and per category, and when the newest of
// those files last changed.
struct PathTotals {
    std::uint64_t size = 0;
    std::uint64_t file_count = 0;
    std::array<std::uint64_t, kCategoryCount> category_bytes{};
    std::array<std::uint64_t, kCategoryCount> category_counts{};
    // What removing the measured item gives back to the disk: `size`, less the shares of files
    // with names outside it, plus the rest of each file whose every name lies inside. Set by
    // `measure_path` for the item it measured; added up over parts it is only a least figure.
    std::uint64_t frees = 0;
    // Seconds since 1970 as the files' metadata say (before 1970 is negative); nothing when no
    // counted file said. Read from the metadata the count already reads: folders' own times are
    // not, since the walk knows folders from their listing without reading their metadata.
    std::optional<std::int64_t> newest_modified;

    PathTotals& operator+=(const PathTotals& o) {
        size += o.size;
        file_count += o.file_count;
        frees += o.frees;
        for (std::size_t i = 0; i < kCategoryCount; ++i) {
            category_bytes[i] += o.category_bytes[i];
            category_counts[i] += o.category_counts[i];
        }
        saw_modified(o.newest_modified);
        return *this;
    }

    void saw_modified(std::optional<std::int64_t> when) {
        if (when) newest_modified = newest_modified ? std::max(*newest_modified, *when) : *when;
    }

    void add_file(FileCategory c, std::uint64_t bytes) {
        size += bytes;
        file_count += 1;
        category_bytes[category_index(c)] += bytes;
        category_counts[category_index(c)] += 1;
    }

    bool operator==(const PathTotals&) const = default;
};

// The category holding most bytes; the earlier one on ties, `other` when all are zero.
FileCategory dominant_category(const PathTotals& totals);

}  // namespace quillbay
