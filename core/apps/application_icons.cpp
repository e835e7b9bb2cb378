#include "core/apps/application_icons.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/apps/icon_image.hpp"
#include "core/platform/app_icons.hpp"

namespace quillbay {

std::string icon_key_form(std::string_view key) {
    if (!key.starts_with('/')) return std::string(key);
    std::string out;
    out.reserve(key.size());
    std::size_t at = 0;
    while (at < key.size()) {
        auto end = key.find('/', at);
        if (end == std::string_view::npos) end = key.size();
        std::string_view step = key.substr(at, end - at);
        if (!step.empty() && step != ".") {
            out += '/';
            out += step;
        }
        at = end + 1;
    }
    return out.empty() ? std::string("/") : out;
}

std::vector<std::pair<std::string, std::string>> application_icons(
    const std::vector<std::string>& keys, const platform::AppLocations& where) {
    std::vector<std::pair<std::string, std::string>> out;
    std::unordered_set<std::string> seen;
    platform::IconLookup lookup(where);
    std::size_t answered = 0;
    for (const auto& key : keys) {
        if (key.empty()) continue;
        // Repeats are dropped before any work: a thousand spellings of one path are one lookup.
        std::string form = icon_key_form(key);
        if (!seen.insert(form).second) continue;
        // A file whose URL could not fit in what is left is not even read.
        const std::size_t room = kMaxIconAnswerBytes - answered;
        const std::size_t max_file = std::min(kMaxIconFileBytes, room / 4 * 3);
        if (max_file == 0) break;
        auto name = lookup.icon_name(form);
        if (!name) continue;
        // A picture at the sizes the page draws first; a larger PNG only when there is none, as
        // a letter says less than a scaled picture. Both within the byte caps.
        const auto files = lookup.file_candidates(*name);
        bool found = false;
        for (std::uint32_t max_edge : {kMaxIconEdge, kMaxLargeIconEdge}) {
            for (const auto& file : files) {
                auto bytes = platform::read_small_file(file, max_file);
                if (!bytes) continue;
                auto url = icon_data_url(*bytes, max_edge);
                if (!url || url->size() > room) continue;
                answered += url->size();
                out.emplace_back(key, std::move(*url));
                found = true;
                break;
            }
            if (found) break;
        }
    }
    return out;
}

}  // namespace quillbay
