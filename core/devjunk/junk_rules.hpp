#pragma once
// The fixed knowledge of the developer-files scan: where tools keep caches under the home folder,
// which folder names inside a project are build output, and which folders the project walk never
// enters. Each platform has its own three tables; the platform layer says which apply.

#include <array>
#include <cstddef>
#include <cstdint>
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

// What kind of entry a marker must be.
enum class MarkerKind : std::uint8_t {
    any,     // an entry of any kind, whatever the listing said it is
    file,    // a regular file the program may read: not a link, a pipe, a socket or a device
    folder,  // a real folder the program may read, not a link to one
};

// An entry that must stand beside a candidate (in the same parent folder) for a rule to claim it:
// one whose name is any of `names`, of the given kind. A name holding "*" is a pattern in which
// the "*" stands for one or more characters ("*.cabal").
struct Marker {
    static constexpr std::size_t most_names = 4;
    std::array<std::string_view, most_names> names{};  // unused places stay empty
    MarkerKind kind = MarkerKind::any;

    constexpr Marker() = default;
    constexpr Marker(std::array<std::string_view, most_names> n, MarkerKind k)
        : names(n), kind(k) {}
    // One name, any kind of entry: the form the Windows tables are written in.
    constexpr Marker(const char* name) : names{name} {}

    bool operator==(const Marker&) const = default;
};

// A marker that must be a regular file of one of these names.
template <class... Names>
constexpr Marker file_marker(Names... names) {
    static_assert(sizeof...(Names) >= 1 && sizeof...(Names) <= Marker::most_names);
    return Marker({std::string_view(names)...}, MarkerKind::file);
}

// A marker that must be a real folder of one of these names.
template <class... Names>
constexpr Marker folder_marker(Names... names) {
    static_assert(sizeof...(Names) >= 1 && sizeof...(Names) <= Marker::most_names);
    return Marker({std::string_view(names)...}, MarkerKind::folder);
}

// A folder name that is build output or restored packages when found inside a project. Several
// rules may share a name with different markers; the first that matches decides.
struct ProjectRule {
    std::string_view name;
    std::string_view label;
    std::string_view note;
    // Must stand beside the candidate; a rule without one claims every folder of its name.
    std::optional<Marker> marker;
    bool refetch = false;
    // Keeps the rule from claiming the candidate when it stands beside it, marker or not.
    std::optional<Marker> unless = std::nullopt;
};

// One platform's three tables, in their significant order.
struct JunkRuleTables {
    std::span<const CacheLocation> locations;
    std::span<const ProjectRule> project_rules;
    std::span<const std::string_view> walk_exclusions;
};

// The first rule whose name is exactly `name` (byte for byte, case-sensitive), if any. Whether it
// claims a folder of that name depends on what stands beside it (project_rule_match.hpp).
const ProjectRule* project_rule_named(const JunkRuleTables& tables, std::string_view name);

// Whether the project walk leaves a folder of exactly this name alone.
bool is_walk_exclusion(const JunkRuleTables& tables, std::string_view name);

// The tables as they stand for each platform; pure data, compiled everywhere.
const JunkRuleTables& windows_junk_rules();
const JunkRuleTables& linux_junk_rules();

}  // namespace quillbay
