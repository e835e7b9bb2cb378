#pragma once
// One installed application as the catalogue lists it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/apps/app_origin.hpp"
#include "core/platform/portable/system_reason.hpp"
#include "core/bridge/json_writer.hpp"

namespace quillbay {

struct AppInfo {
    std::string name;
    std::string path;       // the application's folder (or file), empty when none is known
    std::string bundle_id;  // the source's identifier, empty for folder-only applications
    std::string version;    // empty when unknown
    std::uint64_t size = 0;
    std::uint64_t file_count = 0;  // 0 when nothing was measured
    bool system = false;           // listed for what it costs, never offered for removal
    std::optional<std::int64_t> modified;
    // Who installed it, when a package manager did (written as the page's "source" text).
    AppOrigin origin{};
    // Other names it goes by (package, menu entry id, program, window class...), for finding
    // what it left behind; never written.
    std::vector<std::string> names{};
    // Why a `system` application is the system's (written as the page's "system_reason").
    SystemReason system_reason = SystemReason::none;

    bool operator==(const AppInfo&) const = default;
};

void write_json(JsonWriter& w, const AppInfo& app);

}  // namespace quillbay
