/*
 * Collects the lines that carry the power supply prefix into a map from lowercased key to trimmed
 * value, passing over lines with no "=" or no key.
 */
#include "core/platform/linux/texts/power_supply_texts.hpp"

#include <cctype>

#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform::texts {

std::map<std::string, std::string> parse_power_supply_uevent(std::string_view text) {
    std::map<std::string, std::string> out;
    for_each_line(text, [&](std::string_view line) {
        line = trim(line);
        constexpr std::string_view prefix = "POWER_SUPPLY_";
        if (!line.starts_with(prefix)) return;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) return;
        std::string key(line.substr(prefix.size(), eq - prefix.size()));
        for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (key.empty()) return;
        // A key that comes twice keeps its last value, and an empty value still makes an entry.
        out[key] = std::string(trim(line.substr(eq + 1)));
    });
    return out;
}

}  // namespace quillbay::platform::texts
