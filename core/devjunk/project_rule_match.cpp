/*
 * Decides which project rule, if any, claims a folder. Two helpers tell which entries matter,
 * may_mark for those beside a candidate and inside_marker_names for those within it;
 * project_rule_for then tests the rules in table order against the entries read.
 */
#include "core/devjunk/project_rule_match.hpp"

#include <algorithm>

namespace quillbay {
namespace {

// A name against one of a marker's names: equal, or fitting its one "*" with at least one
// character, so "*.cabal" takes "app.cabal" but not ".cabal".
bool fits(std::string_view pattern, std::string_view name) {
    const auto star = pattern.find('*');
    if (star == std::string_view::npos) return name == pattern;
    const std::string_view prefix = pattern.substr(0, star);
    const std::string_view suffix = pattern.substr(star + 1);
    // The length test also keeps the two ends from overlapping: "ab*ba" must not take "aba", and 3
    // > 4 fails.
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
           name.ends_with(suffix);
}

bool names_fit(const Marker& marker, std::string_view name) {
    return std::ranges::any_of(marker.names, [&](std::string_view pattern) {
        // Unused places in `names` are empty and must not count as patterns.
        return !pattern.empty() && fits(pattern, name);
    });
}

bool kind_fits(const Marker& marker, const BesideEntry& found) {
    switch (marker.kind) {
        case MarkerKind::any:
            return true;
        case MarkerKind::file:
            // A limit of 0 means none; with 65,536, a file of exactly that length still fits.
            return found.kind == BesideKind::file &&
                   (marker.most_bytes == 0 || found.length <= marker.most_bytes);
        case MarkerKind::folder:
            return found.kind == BesideKind::folder;
    }
    return false;
}

bool stands_beside(const Marker& marker, std::span<const BesideEntry> beside) {
    return std::ranges::any_of(beside, [&](const BesideEntry& e) {
        return kind_fits(marker, e) && names_fit(marker, e.name);
    });
}

bool stands_in(const ProjectRule& rule, std::optional<std::string_view> parent_in_home) {
    if (std::ranges::all_of(rule.in_home_folders, &std::string_view::empty)) return true;
    // A candidate whose parent has no place in the home folder cannot meet a rule tied to one.
    return parent_in_home &&
           std::ranges::find(rule.in_home_folders, *parent_in_home) != rule.in_home_folders.end();
}

}  // namespace

// Looks at names only; the kind is judged later, in project_rule_for.
bool may_mark(const JunkRuleTables& tables, std::string_view name) {
    return std::ranges::any_of(tables.project_rules, [&](const ProjectRule& rule) {
        return (rule.marker && names_fit(*rule.marker, name)) ||
               (rule.unless && names_fit(*rule.unless, name));
    });
}

std::vector<std::string_view> inside_marker_names(const JunkRuleTables& tables,
                                                  std::optional<std::string_view> parent_in_home) {
    std::vector<std::string_view> names;
    for (const ProjectRule& rule : tables.project_rules) {
        // Spares needless reads: a parent of `.conda/envs` asks for `pyvenv.cfg` and
        // `conda-meta/history`, other places only for the first.
        if (!rule.inside || !stands_in(rule, parent_in_home)) continue;
        for (std::string_view name : rule.inside->names)
            if (!name.empty() && std::ranges::find(names, name) == names.end())
                names.push_back(name);
    }
    return names;
}

const ProjectRule* project_rule_for(const JunkRuleTables& tables, std::string_view candidate,
                                    std::span<const BesideEntry> beside,
                                    std::span<const BesideEntry> inside,
                                    std::optional<std::string_view> parent_in_home) {
    // A failed test moves on to the next rule: on Linux, `target` beside only `pom.xml` fails the
    // Cargo row and reaches the Maven one.
    for (const ProjectRule& rule : tables.project_rules) {
        if (!rule.name.empty() && rule.name != candidate) continue;
        if (!stands_in(rule, parent_in_home)) continue;
        if (rule.unless && stands_beside(*rule.unless, beside)) continue;
        if (rule.marker && !stands_beside(*rule.marker, beside)) continue;
        // Entries inside carry their whole relative path as name, so "conda-meta/history" is
        // compared as one string.
        if (rule.inside && !stands_beside(*rule.inside, inside)) continue;
        return &rule;
    }
    return nullptr;
}

}  // namespace quillbay
