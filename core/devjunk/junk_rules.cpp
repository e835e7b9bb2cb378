#include "core/devjunk/junk_rules.hpp"

#include <algorithm>

namespace quillbay {

const ProjectRule* project_rule_named(const JunkRuleTables& tables, std::string_view name) {
    if (name.empty()) return nullptr;  // rules without a name are told by what a folder holds
    auto it = std::ranges::find(tables.project_rules, name, &ProjectRule::name);
    return it == tables.project_rules.end() ? nullptr : &*it;
}

bool is_walk_exclusion(const JunkRuleTables& tables, std::string_view name) {
    return std::ranges::find(tables.walk_exclusions, name) != tables.walk_exclusions.end();
}

}  // namespace quillbay
