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

// An entry that must stand beside a candidate (in the same parent folder), or inside it, for a
// rule to claim it: one whose name is any of `names`, of the given kind. A name holding "*" is a
// pattern in which the "*" stands for one or more characters ("*.cabal"). A marker inside may
// name an entry further down with "/" ("conda-meta/history"), each folder on the way a real one.
struct Marker {
    static constexpr std::size_t most_names = 4;
    std::array<std::string_view, most_names> names{};  // unused places stay empty
    MarkerKind kind = MarkerKind::any;
    // A file marker longer than this stands for nothing: what a tool writes there is small, and
    // a huge one is not what it claims to be. 0 for any length.
    std::uint64_t most_bytes = 0;

    constexpr Marker() = default;
    constexpr Marker(std::array<std::string_view, most_names> n, MarkerKind k,
                     std::uint64_t most = 0)
        : names(n), kind(k), most_bytes(most) {}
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

// A marker that must be a regular file of this name holding at most `most_bytes`.
constexpr Marker small_file_marker(std::string_view name, std::uint64_t most_bytes) {
    return Marker({name}, MarkerKind::file, most_bytes);
}

// A marker that must be a real folder of one of these names.
template <class... Names>
constexpr Marker folder_marker(Names... names) {
    static_assert(sizeof...(Names) >= 1 && sizeof...(Names) <= Marker::most_names);
    return Marker({std::string_view(names)...}, MarkerKind::folder);
}

// A folder that is build output, restored packages or an environment a tool made, when the walk
// meets it. Several rules may share a name with different markers; the first that matches
// decides. A rule is known by the folder's name and what stands beside it, or (with no name) by
// what stands inside it, whatever it is called.
struct ProjectRule {
    std::string_view name;  // empty: any name, told by `inside` alone
    std::string_view label;
    std::string_view note;
    // Must stand beside the candidate; a rule without one claims every folder of its name.
    std::optional<Marker> marker;
    bool refetch = false;
    // Keeps the rule from claiming the candidate when it stands beside it, marker or not.
    std::optional<Marker> unless = std::nullopt;
    // Must stand at the top of the candidate itself.
    std::optional<Marker> inside = std::nullopt;
    // Where the candidate must stand: in one of these folders, given relative to the home folder
    // with "/" between components. All empty: anywhere.
    std::array<std::string_view, 3> in_home_folders{};
};

// One platform's three tables, in their significant order.
struct JunkRuleTables {
    std::span<const CacheLocation> locations;
    std::span<const ProjectRule> project_rules;
    std::span<const std::string_view> walk_exclusions;
};

// The first rule whose name is exactly `name` (byte for byte, case-sensitive), if any. Whether it
// claims a folder of that name depends on what stands beside it (project_rule_match.hpp). Rules
// known by what stands inside the folder are not found this way.
const ProjectRule* project_rule_named(const JunkRuleTables& tables, std::string_view name);

// Whether the project walk leaves a folder of exactly this name alone.
bool is_walk_exclusion(const JunkRuleTables& tables, std::string_view name);

// The tables as they stand for each platform; pure data, compiled everywhere.
const JunkRuleTables& windows_junk_rules();
const JunkRuleTables& linux_junk_rules();

}  // namespace quillbay
