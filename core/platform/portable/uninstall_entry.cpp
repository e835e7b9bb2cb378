/*
 * Builds an uninstall entry from one key's named values, reading them through two typed lookups,
 * so a value stored under the wrong type counts as absent. Only a missing or blank display name
 * rejects the key; any other absent value leaves its field at the default. The marks are set
 * before the system flag, which is computed from them.
 */
#include "core/platform/portable/uninstall_entry.hpp"

#include "core/text/trim_spaces.hpp"

namespace quillbay {
namespace {

// The pointer refers into `values`, so it must not outlive that map.
const std::string* string_value(const RegistryValues& values, const char* name) {
    auto it = values.find(name);
    if (it == values.end()) return nullptr;
    return std::get_if<std::string>(&it->second);
}

const std::uint32_t* number_value(const RegistryValues& values, const char* name) {
    auto it = values.find(name);
    if (it == values.end()) return nullptr;
    return std::get_if<std::uint32_t>(&it->second);
}

}  // namespace

std::optional<UninstallEntry> uninstall_entry_from_values(const std::string& key_name,
                                                          const RegistryValues& values) {
    const std::string* display = string_value(values, "DisplayName");
    if (display == nullptr) return std::nullopt;
    UninstallEntry entry;
    entry.key_name = key_name;
    entry.display_name = std::string(trim_spaces(*display));
    if (entry.display_name.empty()) return std::nullopt;

    if (const auto* component = number_value(values, "SystemComponent");
        component && *component == 1)
        entry.marks.system_component = true;
    // Presence alone is the mark: an empty string counts too, a number does not.
    if (string_value(values, "ParentKeyName") != nullptr) entry.marks.has_parent = true;
    if (const auto* release = string_value(values, "ReleaseType")) {
        // Exact words only: installers that write them in other letter cases are not updates.
        for (const char* word : {"Security Update", "ServicePack", "Update", "Hotfix"})
            if (*release == word) entry.marks.is_update = true;
    }
    entry.system = entry.marks.any();
    if (const auto* location = string_value(values, "InstallLocation")) {
        // Outer spaces go first so the quotes are at the ends: ` "C:\App" ` becomes C:\App. Spaces
        // just inside the quotes stay.
        std::string_view l = trim_spaces(*location);
        while (!l.empty() && l.front() == '"') l.remove_prefix(1);
        while (!l.empty() && l.back() == '"') l.remove_suffix(1);
        // A value of nothing but quotes leaves the location unset.
        if (!l.empty()) entry.install_location = std::string(l);
    }
    if (const auto* version = string_value(values, "DisplayVersion")) entry.version = *version;
    if (const auto* size = number_value(values, "EstimatedSize")) entry.estimated_size_kib = *size;
    return entry;
}

}  // namespace quillbay
