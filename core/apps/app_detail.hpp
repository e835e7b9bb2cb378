#pragma once
// What the detail of one application shows: the application and what it left elsewhere.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/apps/app_info.hpp"

namespace quillbay {

// One leftover entry found in a place applications keep data.
struct RelatedPath {
    std::string path;
    std::string kind;  // the label of the place it was found in
    std::uint64_t size = 0;
    std::uint64_t file_count = 0;
    bool removable = false;
    // Added to what the page reads first: whether it starts ticked, and why it may not be
    // ticked or starts unticked ("In use by ...", "The app still uses this").
    bool ticked = false;
    std::string note{};
    std::uint64_t frees = 0;  // what removing it gives back to the disk (hard links once)

    bool operator==(const RelatedPath&) const = default;
};

// How the system's own tools remove an application that a package manager installed.
struct SystemRemoval {
    std::string command;       // the exact command to run
    std::string appstream_id;  // what the software manager knows it by; empty when nothing

    bool operator==(const SystemRemoval&) const = default;
};

struct AppDetail {
    AppInfo app;
    std::vector<RelatedPath> related;
    std::uint64_t total_size = 0;  // the application's size plus every related entry's
    // Only for an application a package manager installed: its own files are never offered.
    std::optional<SystemRemoval> remove_with{};
    // Why the application's own folder cannot go (installed for all users, in use...): its
    // Uninstall waits. Nothing when it can.
    std::optional<std::string> uninstall_block{};
};

void write_json(JsonWriter& w, const RelatedPath& related);
void write_json(JsonWriter& w, const AppDetail& detail);

}  // namespace quillbay
