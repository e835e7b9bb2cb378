/*
 * Picks the category that stands for a set of totals and writes the scan's answer as JSON. The
 * overload for a node calls itself for each kept child, so the nesting of the JSON follows the
 * tree; the overload for the result puts that tree first, then the category totals and the time
 * taken.
 */
#include "core/storage/scan_node.hpp"

namespace quillbay {

// The strict comparison gives ties to the lowest index: with 0, 5, 5 in the first slots and
// nothing larger after them, index 1 wins. Totals without any bytes give other.
FileCategory dominant_category(const PathTotals& totals) {
    std::size_t best = totals.category_bytes[0] != 0 ? 0 : category_index(FileCategory::other);
    std::uint64_t max = totals.category_bytes[0];
    for (std::size_t i = 1; i < kCategoryCount; ++i) {
        if (totals.category_bytes[i] > max) {
            best = i;
            max = totals.category_bytes[i];
        }
    }
    return static_cast<FileCategory>(best);
}

void write_json(JsonWriter& w, const ScanNode& node) {
    w.begin_object();
    w.key("name").value(node.name);
    w.key("path").value(node.path);
    w.key("size").value(node.size);
    w.key("is_dir").value(node.is_dir);
    w.key("file_count").value(node.file_count);
    // Written as the numeric index, so reordering the categories changes what a reader of this
    // JSON sees.
    w.key("category").value(static_cast<std::uint64_t>(category_index(node.category)));
    // An empty list is left out entirely; the page treats a missing list as "no children".
    if (!node.children.empty()) {
        w.key("children").begin_array();
        for (const auto& child : node.children) write_json(w, child);
        w.end_array();
    }
    // A file's names say what removing it frees; a folder says it outright.
    if (node.is_dir)
        w.key("frees").value(node.frees);
    else
        w.key("links").value(node.links);
    w.end_object();
}

void write_json(JsonWriter& w, const CategoryTotal& total) {
    w.begin_object();
    w.key("key").value(total.key);
    w.key("bytes").value(total.bytes);
    w.key("count").value(total.count);
    w.end_object();
}

void write_json(JsonWriter& w, const ScanResult& result) {
    w.begin_object();
    w.key("tree");
    write_json(w, result.tree);
    w.key("categories").begin_array();
    for (const auto& c : result.categories) write_json(w, c);
    w.end_array();
    w.key("elapsed_ms").value(result.elapsed_ms);
    w.end_object();
}

}  // namespace quillbay
