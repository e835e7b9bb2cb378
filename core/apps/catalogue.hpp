#pragma once
// The rules that turn the sources' records into the applications list: repeats, sizes, packaged
// applications, program folders, folder-only applications and the order.

#include <optional>
#include <string>
#include <vector>

#include "core/apps/app_info.hpp"
#include "core/platform/portable/uninstall_entry.hpp"

namespace quillbay {

// Keeps the first entry of each lower-cased display name and version; later sources lose.
std::vector<UninstallEntry> remove_repeats(std::vector<UninstallEntry> entries);

// What is known of an install location when an entry becomes an application.
struct LocationFacts {
    bool is_folder = false;  // exists as a directory, links followed
    std::uint64_t size = 0;  // its measurement, when a folder
    std::uint64_t file_count = 0;
    std::optional<std::int64_t> modified;  // when its metadata could be read
    bool in_system_folder = false;         // lies in the system's own folder
};

// An entry as listed: its measured folder, or its estimated size when there is no folder.
AppInfo app_from_entry(const UninstallEntry& entry, const std::optional<LocationFacts>& location);

// The same, reading and measuring the install location on disk; `system_folders` are the
// system's own folders, resolved.
AppInfo app_from_entry(const UninstallEntry& entry,
                       const std::vector<std::string>& system_folders = {});

// True when `location` is or lies below one of the resolved `system_folders`, compared as this
// system compares names (Windows: without letter case).
bool in_system_folder(const std::string& location, const std::vector<std::string>& system_folders);

// A packaged application's entry as listed: named after the family's last dotted part.
struct PackagedItem {
    std::string folder;  // the installation folder it was listed in
    std::string name;
    std::string path;
    std::optional<std::int64_t> modified;
};
std::vector<AppInfo> packaged_apps(const std::vector<PackagedItem>& items);

// The candidates that exist as folders, each once (compared component by component).
std::vector<std::string> program_roots(const std::vector<std::string>& candidates);

// An entry of a program folder, as the folder-only rule sees it.
struct ProgramItem {
    std::string name;
    std::string path;
    bool is_folder = false;
    bool is_app_image = false;
    std::optional<std::int64_t> modified;
};

// The program folder entries that are programs registered nowhere, in order. `holds_program`
// answers for a folder; `measure` sizes a kept entry.
template <class HoldsProgram, class Measure>
std::vector<AppInfo> folder_only_apps(const std::vector<std::vector<ProgramItem>>& roots,
                                      const std::vector<AppInfo>& listed,
                                      HoldsProgram holds_program, Measure measure);

// Largest first, equal sizes by name in byte order; stable.
void sort_applications(std::vector<AppInfo>& apps);

// The set of listed paths, in lower case, that hides folder-only applications.
std::vector<std::string> listed_paths_lower(const std::vector<AppInfo>& listed);
bool in_lower_set(const std::vector<std::string>& set, const std::string& path);

template <class HoldsProgram, class Measure>
std::vector<AppInfo> folder_only_apps(const std::vector<std::vector<ProgramItem>>& roots,
                                      const std::vector<AppInfo>& listed,
                                      HoldsProgram holds_program, Measure measure) {
    // Taken once: folders added here do not hide later ones.
    const auto known = listed_paths_lower(listed);
    std::vector<AppInfo> out;
    for (const auto& entries : roots) {
        for (const auto& item : entries) {
            if (in_lower_set(known, item.path)) continue;
            std::string name = item.name;
            if (item.is_app_image) {
                name.resize(name.size() - std::string_view(".AppImage").size());
            } else if (!item.is_folder || !holds_program(item.path)) {
                continue;
            }
            AppInfo app;
            app.name = std::move(name);
            app.path = item.path;
            auto [size, files] = measure(item.path);
            app.size = size;
            app.file_count = files;
            app.modified = item.modified;
            out.push_back(std::move(app));
        }
    }
    return out;
}

}  // namespace quillbay
