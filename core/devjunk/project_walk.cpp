#include "core/devjunk/project_walk.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "core/devjunk/beside_kind.hpp"
#include "core/devjunk/project_rule_match.hpp"
#include "core/parallel.hpp"
#include "core/platform/filesystem.hpp"

namespace quillbay {
namespace {

using platform::EntryKind;
using platform::Folder;
using platform::ListedType;
using platform::MountPolicy;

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

// A folder still to be listed: the entry `name` of `parent`, or `parent` itself for the root.
struct PendingFolder {
    std::shared_ptr<const Folder> parent;
    std::string name;
    std::string path;
    WalkKey key;
    int depth = 0;  // levels still to list, this one included
    std::uint64_t parent_device = 0;
};

struct Entry {
    std::string name;
    EntryKind kind;
};

struct Walk {
    const JunkRuleTables& tables;
    std::shared_ptr<const platform::MountTable> mounts;

    // Another file system mounted on a folder is entered only when it is a local disk, as every
    // other walk does; anything else stands where Windows has a junction.
    bool may_cross(std::uint64_t from, std::uint64_t to) const {
        return from == to || mounts->policy_of(to) == MountPolicy::enter;
    }

    void visit(PendingFolder item, KeyedMatches& found,
               const std::function<void(PendingFolder)>& spawn) const {
        std::shared_ptr<const Folder> folder;
        if (item.name.empty()) {
            folder = std::move(item.parent);
        } else {
            auto opened = item.parent->open_child(item.name);
            item.parent.reset();
            if (!opened) return;
            folder = std::make_shared<const Folder>(std::move(*opened));
        }
        auto meta = folder->metadata();
        if (!meta || !may_cross(item.parent_device, meta->device)) return;
        const std::uint64_t device = meta->device;

        // Every name is kept, files too, since a marker may be any kind of entry.
        std::vector<Entry> entries;
        folder->list([&](std::string_view name, ListedType type) {
            EntryKind kind = EntryKind::file;
            if (type == ListedType::folder) {
                kind = EntryKind::folder;
            } else if (type == ListedType::link) {
                kind = EntryKind::link;
            } else if (type == ListedType::unknown) {
                auto m = folder->child_metadata(name);
                if (!m) return;
                kind = m->kind;
            }
            entries.push_back(Entry{std::string(name), kind});
        });
        // What stands beside the candidates: read once, for the first, and only for the names
        // some marker may take.
        std::optional<std::vector<BesideEntry>> beside;
        const auto rule_for = [&](std::string_view name) -> const ProjectRule* {
            if (!project_rule_named(tables, name)) return nullptr;
            if (!beside) {
                beside.emplace();
                for (const Entry& e : entries)
                    if (may_mark(tables, e.name))
                        beside->push_back({e.name, beside_kind(*folder, e.name)});
            }
            return project_rule_for(tables, name, *beside);
        };

        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            const Entry& entry = entries[i];
            if (entry.kind != EntryKind::folder) continue;
            if (const ProjectRule* rule = rule_for(entry.name)) {
                auto m = folder->child_metadata(entry.name);
                if (!m || m->kind != EntryKind::folder || !may_cross(device, m->device)) continue;
                WalkKey key = item.key;
                key.push_back(0);
                key.push_back(i);
                found.list.push_back(
                    KeyedMatch{std::move(key),
                               ProjectMatch{platform::join_path(item.path, entry.name), rule}});
                continue;
            }
            if (is_walk_exclusion(tables, entry.name)) continue;
            if (item.depth <= 1) continue;  // the folders below would not be listed
            WalkKey key = item.key;
            key.push_back(1);
            key.push_back(i);
            spawn(PendingFolder{folder, entry.name, platform::join_path(item.path, entry.name),
                                std::move(key), item.depth - 1, device});
        }
    }
};

}  // namespace

std::vector<ProjectMatch> walk_for_projects(const std::string& root, const JunkRuleTables& tables,
                                            int depth) {
    if (depth <= 0) return {};
    auto folder = Folder::open(root);
    if (!folder) return {};
    auto meta = folder->metadata();
    if (!meta) return {};
    auto mounts = platform::MountTable::read();
    if (mounts->is_virtual(meta->device)) return {};

    Walk walk{tables, std::move(mounts)};
    PendingFolder start{
        std::make_shared<const Folder>(std::move(*folder)), {}, root, {}, depth, meta->device};
    auto found = parallel_expand<PendingFolder, KeyedMatches>(
        std::move(start), [&walk](PendingFolder item, KeyedMatches& into, auto& spawn) {
            walk.visit(std::move(item), into, spawn);
        });
    std::ranges::sort(found.list, {}, &KeyedMatch::key);
    std::vector<ProjectMatch> matches;
    matches.reserve(found.list.size());
    for (auto& k : found.list) matches.push_back(std::move(k.match));
    return matches;
}

}  // namespace quillbay
