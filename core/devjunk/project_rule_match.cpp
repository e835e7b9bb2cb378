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
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
           name.ends_with(suffix);
}

bool names_fit(const Marker& marker, std::string_view name) {
    return std::ranges::any_of(marker.names, [&](std::string_view pattern) {
        return !pattern.empty() && fits(pattern, name);
    });
}

bool kind_fits(MarkerKind wanted, BesideKind found) {
    switch (wanted) {
        case MarkerKind::any:
            return true;
        case MarkerKind::file:
            return found == BesideKind::file;
        case MarkerKind::folder:
            return found == BesideKind::folder;
    }
    return false;
}

bool stands_beside(const Marker& marker, std::span<const BesideEntry> beside) {
    return std::ranges::any_of(beside, [&](const BesideEntry& e) {
        return kind_fits(marker.kind, e.kind) && names_fit(marker, e.name);
    });
}

}  // namespace

bool may_mark(const JunkRuleTables& tables, std::string_view name) {
    return std::ranges::any_of(tables.project_rules, [&](const ProjectRule& rule) {
        return (rule.marker && names_fit(*rule.marker, name)) ||
               (rule.unless && names_fit(*rule.unless, name));
    });
}

const ProjectRule* project_rule_for(const JunkRuleTables& tables, std::string_view candidate,
                                    std::span<const BesideEntry> beside) {
    for (const ProjectRule& rule : tables.project_rules) {
        if (rule.name != candidate) continue;
        if (rule.unless && stands_beside(*rule.unless, beside)) continue;
        if (!rule.marker || stands_beside(*rule.marker, beside)) return &rule;
    }
    return nullptr;
}

}  // namespace quillbay
