#pragma once
// An application registered for uninstalling, as a source of registered applications reports it
// (the registry's Uninstall keys on Windows, the package manager on Linux).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "core/platform/portable/system_reason.hpp"

namespace quillbay {

struct UninstallEntry {
    std::string key_name;
    std::string display_name;  // trimmed, never empty
    std::string version;       // empty when absent
    std::optional<std::string> install_location;
    std::optional<std::uint32_t> estimated_size_kib;
    bool system = false;  // any of the marks
    SystemMarks marks{};

    bool operator==(const UninstallEntry&) const = default;
};

// The values of one registry key as the registry layer hands them over: strings (multi-strings
// already joined with line feeds, trailing NULs removed) and numbers. Values of other types are
// left out, so they count as absent.
using RegistryValue = std::variant<std::string, std::uint32_t>;
using RegistryValues = std::map<std::string, RegistryValue>;

// The values of a subkey that the entry is made of; a registry reader need read no others.
inline constexpr const char* kUninstallValueNames[] = {
    "DisplayName",     "SystemComponent", "ParentKeyName", "ReleaseType",
    "InstallLocation", "DisplayVersion",  "EstimatedSize"};

// The entry a registry subkey describes, or nothing when it has no display name.
std::optional<UninstallEntry> uninstall_entry_from_values(const std::string& key_name,
                                                          const RegistryValues& values);

}  // namespace quillbay
