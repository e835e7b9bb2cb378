/*
 * Writes an application's detail and its leftovers as JSON objects through one JsonWriter. The
 * detail nests the application by that type's own write_json and lists the leftovers in the order
 * the vector holds them. A missing removal or block keeps its key with null, so the members are
 * the same for every application.
 */
#include "core/apps/app_detail.hpp"

namespace quillbay {

void write_json(JsonWriter& w, const RelatedPath& related) {
    w.begin_object();
    w.key("path").value(related.path);
    w.key("kind").value(related.kind);
    w.key("size").value(related.size);
    w.key("file_count").value(related.file_count);
    w.key("removable").value(related.removable);
    w.key("ticked").value(related.ticked);
    w.key("note").value(related.note);
    w.key("frees").value(related.frees);
    w.end_object();
}

void write_json(JsonWriter& w, const AppDetail& detail) {
    w.begin_object();
    w.key("app");
    write_json(w, detail.app);
    w.key("related").begin_array();
    for (const auto& r : detail.related) write_json(w, r);
    w.end_array();
    w.key("total_size").value(detail.total_size);
    w.key("remove_with");
    if (detail.remove_with) {
        w.begin_object();
        w.key("command").value(detail.remove_with->command);
        w.key("appstream_id");
        // Only the id turns into null when empty; an empty command is written as an empty string.
        if (detail.remove_with->appstream_id.empty())
            w.null();
        else
            w.value(detail.remove_with->appstream_id);
        w.end_object();
    } else {
        w.null();
    }
    w.key("uninstall_block");
    if (detail.uninstall_block)
        w.value(*detail.uninstall_block);
    else
        w.null();
    w.end_object();
}

}  // namespace quillbay
