#include "core/apps/app_info.hpp"

namespace quillbay {

void write_json(JsonWriter& w, const AppInfo& app) {
    w.begin_object();
    w.key("name").value(app.name);
    w.key("path").value(app.path);
    w.key("bundle_id").value(app.bundle_id);
    w.key("version").value(app.version);
    w.key("size").value(app.size);
    w.key("file_count").value(app.file_count);
    w.key("system").value(app.system);
    // Times before 1970 cannot be written as the unsigned seconds the page reads.
    if (app.modified && *app.modified >= 0)
        w.key("modified").value(static_cast<std::uint64_t>(*app.modified));
    else
        w.key("modified").null();
    // What this program adds comes after the members every listing carries.
    w.key("system_reason");
    if (app.system && app.system_reason != SystemReason::none)
        w.value(system_reason_text(app.system_reason));
    else
        w.null();
    w.key("source").value(origin_text(app.origin));
    w.end_object();
}

}  // namespace quillbay
