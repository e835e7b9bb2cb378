/*
 * Picks the top-level name, version and type out of a snap's description one line at a time,
 * without a full YAML parser. Each line at the margin is split at its first colon, and the value
 * loses its quotes or trailing comment before it is stored.
 */
#include "core/platform/linux/texts/snap_yaml.hpp"

#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform {
namespace {

std::string_view unquote(std::string_view value) {
    // A comment ends an unquoted value.
    if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"')) {
        // The next quote of the same kind ends the value, so a " #" inside the quotes is kept.
        // Without a closing quote the value is treated as unquoted.
        auto close = value.find(value.front(), 1);
        if (close != std::string_view::npos) return value.substr(1, close - 1);
    }
    if (auto hash = value.find(" #"); hash != std::string_view::npos)
        value = texts::trim(value.substr(0, hash));
    return value;
}

}  // namespace

SnapDescription parse_snap_yaml(std::string_view text) {
    SnapDescription out;
    texts::for_each_line(text, [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Skipping indented lines keeps a nested "name" or "version" from passing for the snap's
        // own.
        if (line.empty() || line.front() == ' ' || line.front() == '\t' || line.front() == '#')
            return;
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        std::string_view key = line.substr(0, colon);
        std::string_view value = unquote(texts::trim(line.substr(colon + 1)));
        // The first value that is not empty wins; later ones are ignored.
        if (key == "name" && out.name.empty())
            out.name = value;
        else if (key == "version" && out.version.empty())
            out.version = value;
        else if (key == "type" && out.type.empty())
            out.type = value;
    });
    if (out.type.empty()) out.type = "app";
    return out;
}

}  // namespace quillbay::platform
