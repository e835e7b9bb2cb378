#pragma once
// Data whose application is gone: per-app folders of Flatpak apps and snaps that are no longer
// installed, and folders named exactly after a removed package (or an application id only a
// removed package still names). Only where that evidence is certain; nothing here is ticked or
// removed without the user, and removal goes through the same rule and trash as any leftover.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/json_writer.hpp"
#include "core/platform/app_locations.hpp"
#include "core/platform/managed_apps.hpp"

namespace quillbay {

struct LeftBehind {
    std::string path;
    std::string kind;    // the place's label: "Flatpak data", "Snap data", "Settings"...
    std::string origin;  // what it belonged to: "Flatpak org.gimp.GIMP", "Debian package vlc"
    std::uint64_t size = 0;
    std::uint64_t file_count = 0;
    std::optional<std::int64_t> modified;
    bool removable = false;
    std::string note{};  // why it may not be ticked ("In use by ..."), else empty
};

void write_json(JsonWriter& w, const LeftBehind& item);

// What is known of this system for the rule below.
struct LeftBehindFacts {
    // Every installed Flatpak's id and snap's name; nothing when they cannot all be known.
    std::optional<std::vector<std::string>> flatpaks_installed;
    std::optional<std::vector<std::string>> snaps_installed;
    std::vector<std::string> flatpak_data;  // the folders in ~/.var/app
    std::vector<std::string> snap_data;     // the folders in ~/snap
    // The package database; nothing when it cannot be read.
    std::optional<platform::PackageHistory> packages;
    // For each data place (~/.config, ~/.local/share, ~/.cache), the folders in it.
    std::vector<std::vector<std::string>> data_folders;
    // Every name an installed application goes by (ids, names, packages, menu entry ids).
    std::vector<std::string> in_use;
};

struct LeftBehindCandidate {
    std::string path;
    std::string kind;
    std::string origin;

    bool operator==(const LeftBehindCandidate&) const = default;
};

// The folders the facts prove to be left behind, in the order: Flatpak data, snap data, then
// the removed packages' folders place by place.
std::vector<LeftBehindCandidate> left_behind_candidates(const LeftBehindFacts& facts,
                                                        const platform::AppLocations& where);

// Reads the facts from this system, then measures and checks every candidate; largest first.
std::vector<LeftBehind> left_behind(const platform::AppLocations& where);

}  // namespace quillbay
