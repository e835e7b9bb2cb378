#include "core/devjunk/project_walk.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "core/apps/path_components.hpp"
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

// How many components below the home folder the walk keeps track of: as deep as the folders
// some rules want their candidates in.
constexpr std::size_t kTrackedBelowHome = 2;

// The visitor's record of a folder.
struct ProjectPlace {
    std::string path;
    WalkKey key;
    int depth = 0;  // levels still to list, this one included
    // Its path below the home folder with "/", "" for the home folder; nothing when it lies
    // elsewhere or deeper than any rule looks.
    std::optional<std::string> in_home;
};

std::optional<std::string> in_home_below(const std::optional<std::string>& parent,
                                         std::string_view name) {
    if (!parent) return std::nullopt;
    if (parent->empty()) return std::string(name);
    if (static_cast<std::size_t>(std::ranges::count(*parent, '/')) + 1 >= kTrackedBelowHome)
        return std::nullopt;
    return *parent + "/" + std::string(name);
}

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
    // Rules known by what a folder holds: each candidate is looked into for their markers.
    const auto inside_names = inside_marker_names(tables, place.in_home);
    const auto inside_rule_for = [&](const Listed& entry) -> const ProjectRule* {
        if (inside_names.empty()) return nullptr;
        std::vector<BesideEntry> inside;
        inside.reserve(inside_names.size());
        for (std::string_view marker : inside_names)
            inside.push_back(
                inside_entry(here.folder(), entry.name, marker, !entry.passage.crossing));
        const auto known_beside =
            beside ? std::span<const BesideEntry>(*beside) : std::span<const BesideEntry>{};
        return project_rule_for(tables, entry.name, known_beside, inside, place.in_home);
    };

    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const Listed& entry = entries[i];
        // Links, and mounts of other kinds of file system, are neither claimed nor entered.
        if (entry.kind != WalkKind::folder) continue;
        const ProjectRule* rule = rule_for(entry.name);
        if (!rule) rule = inside_rule_for(entry);
        if (rule) {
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
                                place.depth - 1, in_home_below(place.in_home, entry.name)});
    }
}

}  // namespace

std::vector<ProjectMatch> walk_for_projects(const std::string& root, const JunkRuleTables& tables,
                                            int depth,
                                            std::shared_ptr<const platform::MountTable> mounts,
                                            const std::optional<std::string>& home,
                                            const WalkStop* stop) {
    if (depth <= 0) return {};
    auto look = look_at_root(root, /*follow_link=*/true, mounts, VirtualRoot::refuse, stop);
    if (look.kind != RootLook::Kind::folder) return {};

    std::optional<std::string> in_home;
    if (home && same_path(root, *home)) in_home.emplace();
    auto found = walk_tree<KeyedMatches>(
        std::move(*look.root), ProjectPlace{root, {}, depth, std::move(in_home)},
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
