/*
 * Writes a finished scan as nested JSON, the result holding its groups and each group its items,
 * through one overload per level. Groups and items go out in the order they are stored, so any
 * sorting must come before.
 */
#include "core/devjunk/junk_scan_result.hpp"

namespace quillbay {

void write_json(JsonWriter& w, const JunkItem& item) {
    w.begin_object();
    w.key("path").value(item.path);
    w.key("kind").value(item.kind);
    w.key("size").value(item.size);
    w.key("file_count").value(item.file_count);
    w.key("note").value(item.note);
    w.key("refetch").value(item.refetch);
    w.key("frees").value(item.frees);
    // Written without a test for a value, so the key is there for an item of unknown age too.
    w.key("modified").value(item.modified);
    w.end_object();
}

void write_json(JsonWriter& w, const JunkGroup& group) {
    w.begin_object();
    w.key("kind").value(group.kind);
    w.key("note").value(group.note);
    w.key("refetch").value(group.refetch);
    w.key("total").value(group.total);
    w.key("items").begin_array();
    for (const auto& item : group.items) write_json(w, item);
    w.end_array();
    w.end_object();
}

void write_json(JsonWriter& w, const JunkScanResult& result) {
    w.begin_object();
    w.key("groups").begin_array();
    for (const auto& group : result.groups) write_json(w, group);
    w.end_array();
    w.key("total").value(result.total);
    w.key("elapsed_ms").value(result.elapsed_ms);
    w.end_object();
}

}  // namespace quillbay
