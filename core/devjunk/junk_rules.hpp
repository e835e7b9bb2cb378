#pragma once
// The fixed knowledge of the developer-files scan: where tools keep caches under the home folder,
// which folder names inside a project are build output, and which folders the project walk never
// enters. Each platform has its own three tables; the platform layer says which apply.

#include <optional>
#include <span>
#include <string_view>

namespace quillbay {

// A well-known folder, given relative to the home folder with "/" between components.
struct CacheLocation {
    std::string_view relative_path;
    std::string_view label;  // the `kind` of the folder found there
    std::string_view note;
    bool refetch = false;  // the tool must download the content again once it is removed
};

// A folder name that is build output or restored packages when found inside a project.
struct ProjectRule {
    std::string_view name;
    std::string_view label;
    std::string_view note;
    // An entry of this name must stand beside the candidate (in the same parent folder).
    std::optional<std::string_view> marker;
    bool refetch = false;
};

// One platform's three tables, in their significant order.
struct JunkRuleTables {
    std::span<const CacheLocation> locations;
    std::span<const ProjectRule> project_rules;
    std::span<const std::string_view> walk_exclusions;
};

// The rule whose name is exactly `name` (byte for byte, case-sensitive), if any.
const ProjectRule* project_rule_named(const JunkRuleTables& tables, std::string_view name);

// Whether the project walk leaves a folder of exactly this name alone.
bool is_walk_exclusion(const JunkRuleTables& tables, std::string_view name);

// The tables as they stand for each platform; pure data, compiled everywhere.
const JunkRuleTables& windows_junk_rules();
const JunkRuleTables& linux_junk_rules();

}  // namespace quillbay
