#include "core/devjunk/project_walk.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "core/devjunk/beside_kind.hpp"
#include "core/devjunk/project_rule_match.hpp"
#include "core/storage/measure_path.hpp"
#include "core/walk/folder_walk.hpp"

namespace quillbay {
namespace {

// Where a match or a folder stands in the walk: the listing positions on the way down, each
// preceded by 0 for a folder's own match or 1 for a folder it entered. Sorting matches by this
// key gives a folder's own matches first, then those below it, each in listing order.
using WalkKey = std::vector<std::uint32_t>;

struct KeyedMatch {
    WalkKey key;
    ProjectMatch match;
};

struct KeyedMatches {
    std::vector<KeyedMatch> list;
    KeyedMatches& operator+=(KeyedMatches& other) {
        std::ranges::move(other.list, std::back_inserter(list));
        return *this;
    }
};

// The visitor's record of a folder.
struct ProjectPlace {
    std::string path;
    WalkKey key;
    int depth = 0;  // levels still to list, this one included
};

// An entry kept until the whole folder is listed, since a marker may stand after its candidate.
struct Listed {
    std::string name;
    WalkKind kind;
    Passage passage;
};

void visit_folder(const WalkFolder<ProjectPlace>& here, const ProjectPlace& place,
                  const JunkRuleTables& tables,
                  const std::shared_ptr<const platform::MountTable>& mounts, const WalkStop* stop,
                  KeyedMatches& found) {
    // Every name is kept, files too, since a marker may be any kind of entry.
    std::vector<Listed> entries;
    here.list([&](WalkEntry& entry) {
        entries.push_back(Listed{std::string(entry.name), entry.kind, entry.passage});
    });
    // What stands beside the candidates: read once, for the first, and only for the names some
    // marker may take.
    std::optional<std::vector<BesideEntry>> beside;
    const auto rule_for = [&](std::string_view name) -> const ProjectRule* {
        if (!project_rule_named(tables, name)) return nullptr;
        if (!beside) {
            beside.emplace();
            for (const Listed& e : entries)
                if (may_mark(tables, e.name))
                    beside->push_back({e.name, beside_kind(here.folder(), e.name)});
        }
        return project_rule_for(tables, name, *beside);
    };

    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const Listed& entry = entries[i];
        // Links, and mounts of other kinds of file system, are neither claimed nor entered.
        if (entry.kind != WalkKind::folder) continue;
        if (const ProjectRule* rule = rule_for(entry.name)) {
            WalkKey key = place.key;
            key.push_back(0);
            key.push_back(i);
            found.list.push_back(KeyedMatch{
                std::move(key), ProjectMatch{platform::join_path(place.path, entry.name), rule,
                                             measure_entry(here.folder(), entry.name, mounts, stop)}});
            continue;
        }
        if (is_walk_exclusion(tables, entry.name)) continue;
        if (place.depth <= 1) continue;  // the folders below would not be listed
        WalkKey key = place.key;
        key.push_back(1);
        key.push_back(i);
        here.enter(entry.name, entry.passage,
                   ProjectPlace{platform::join_path(place.path, entry.name), std::move(key),
                                place.depth - 1});
    }
}

}  // namespace

std::vector<ProjectMatch> walk_for_projects(const std::string& root, const JunkRuleTables& tables,
                                            int depth,
                                            std::shared_ptr<const platform::MountTable> mounts,
                                            const WalkStop* stop) {
    if (depth <= 0) return {};
    auto look = look_at_root(root, /*follow_link=*/true, mounts, VirtualRoot::refuse, stop);
    if (look.kind != RootLook::Kind::folder) return {};

    auto found = walk_tree<KeyedMatches>(
        std::move(*look.root), ProjectPlace{root, {}, depth},
        [&](const WalkFolder<ProjectPlace>& here, ProjectPlace& place, KeyedMatches& into) {
            visit_folder(here, place, tables, mounts, stop, into);
        });
    std::ranges::sort(found.list, {}, &KeyedMatch::key);
    std::vector<ProjectMatch> matches;
    matches.reserve(found.list.size());
    for (auto& k : found.list) matches.push_back(std::move(k.match));
    return matches;
}

}  // namespace quillbay
