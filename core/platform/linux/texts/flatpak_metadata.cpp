/*
 * Reads the key file line by line with two flags, one for being inside the first [Application]
 * group and one for having met it, so keys elsewhere are ignored. The result is returned only if
 * that group gave a name; a missing command is accepted.
 */
#include "core/platform/linux/texts/flatpak_metadata.hpp"

#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform {

std::optional<FlatpakMetadata> parse_flatpak_metadata(std::string_view text) {
    FlatpakMetadata out;
    bool in_application = false;
    bool seen_application = false;
    texts::for_each_line(text, [&](std::string_view raw) {
        std::string_view line = texts::trim(raw);
        if (line.empty() || line.front() == '#') return;
        if (line.front() == '[') {
            // A repeated group is not read again: the first one is what Flatpak reads.
            in_application = line == "[Application]" && !seen_application;
            seen_application = seen_application || in_application;
            return;
        }
        if (!in_application) return;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) return;
        std::string_view key = texts::trim(line.substr(0, eq));
        std::string_view value = texts::trim(line.substr(eq + 1));
        // The first non-empty value wins: an empty "name=" does not stop a later "name=org.x.Y"
        // from counting.
        if (key == "name" && out.name.empty()) out.name = value;
        if (key == "command" && out.command.empty()) out.command = value;
    });
    if (out.name.empty()) return std::nullopt;
    return out;
}

}  // namespace quillbay::platform
