#include "core/apps/application_icons.hpp"

#include <algorithm>

#include "core/apps/icon_image.hpp"
#include "core/platform/app_icons.hpp"

namespace quillbay {
namespace {

// Theme icons are a few KiB; a far larger file is not worth sending for a 64 px square.
constexpr std::size_t kMaxIconBytes = 512u << 10;

}  // namespace

std::vector<std::pair<std::string, std::string>> application_icons(
    const std::vector<std::string>& keys, const platform::AppLocations& where) {
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<std::string> done;
    for (const auto& key : keys) {
        if (key.empty() || std::find(done.begin(), done.end(), key) != done.end()) continue;
        done.push_back(key);
        auto name = platform::application_icon_name(key, where);
        if (!name) continue;
        for (const auto& file : platform::icon_file_candidates(*name, where.icons)) {
            auto bytes = platform::read_small_file(file, kMaxIconBytes);
            if (!bytes) continue;
            if (auto url = icon_data_url(*bytes)) {
                out.emplace_back(key, std::move(*url));
                break;
            }
        }
    }
    return out;
}

}  // namespace quillbay
