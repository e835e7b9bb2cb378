/*
 * Gathers what the disk and the running processes say about candidate entries and hands it to
 * `decide_offer`, which alone makes the decision. Each path is first reached, then judged by the
 * removal rule and checked for ownership and access, and only then are holders looked up. Lists go
 * through `decide_offers`, which `offered_entries` follows with measuring; `own_folder_block`
 * takes the same steps for a single path in the own-folder role. Nothing is moved or removed here.
 */
#include "core/apps/offer_entries.hpp"

#include "core/platform/entry_access.hpp"
#include "core/platform/entry_holders.hpp"
#include "core/platform/filesystem.hpp"
#include "core/storage/measure_path.hpp"
#include "core/text/utf8.hpp"

namespace quillbay {
namespace {

bool hidden_name(std::string_view path) {
    return platform::last_component(path).starts_with('.');
}

}  // namespace

OfferFacts offer_facts(const std::string& shown,
                       const std::expected<platform::ReachedItem, platform::ReachError>& item,
                       const RemovalFolders& removal) {
    OfferFacts f;
    // Judged on the path as shown, not on where it leads, so a link named ".tool" counts as hidden
    // whatever its target is called.
    f.hidden = hidden_name(shown);
    f.reached = item.has_value();
    if (!item) {
        f.verdict = RemovalVerdict::outside;
        // What cannot be reached cannot be shown to be the user's: never offered.
        f.owned = false;
        f.may_move = false;
        return f;
    }
    f.verdict = removal_verdict(item->real_path, removal);
    // Only the fact of a refusal is kept; its text is dropped, since `decide_offer` words its own
    // notes.
    f.refused = removal_refusal(shown, item, removal).has_value();
    const auto access = platform::entry_access(*item);
    f.owned = access.owned;
    f.may_move = access.may_move;
    return f;
}

std::vector<Offer> decide_offers(const std::vector<OfferCandidate>& candidates,
                                 const RemovalFolders& removal, bool app_stays) {
    std::vector<OfferFacts> facts;
    std::vector<std::string> held_paths;
    std::vector<std::size_t> held_index;
    for (const auto& c : candidates) {
        // The page is shown, and sends back, the path as text: decided on what that text reaches.
        const std::string shown = to_valid_utf8(c.path);
        const auto item = platform::reach_item(shown);
        auto f = offer_facts(shown, item, removal);
        f.hidden_only_place = c.hidden_only_place;
        f.app_stays = app_stays;
        // Only what could be offered for removal is worth a look through the process table.
        if (item && f.owned && f.verdict == RemovalVerdict::removable && !f.refused) {
            held_paths.push_back(item->real_path);
            // The index this candidate is about to take in `facts`, so it must be read before the
            // push below. With candidates 0, 1 and 2, where 1 belongs to another user, the list is
            // 0, 2 and the second holder result goes to `facts[2]`.
            held_index.push_back(facts.size());
        }
        facts.push_back(std::move(f));
    }
    const auto holders = platform::entry_holders(held_paths);
    for (std::size_t i = 0; i < holders.size(); ++i)
        if (holders[i]) facts[held_index[i]].holder = EntryHolder{holders[i]->pid, holders[i]->name};
    // Decided only now, because a holder found above can still turn a removable entry into one
    // that may not be ticked.
    std::vector<Offer> out;
    out.reserve(facts.size());
    for (const auto& f : facts) out.push_back(decide_offer(f));
    return out;
}

std::vector<RelatedPath> offered_entries(const std::vector<OfferCandidate>& candidates,
                                         const RemovalFolders& removal, bool app_stays) {
    const auto offers = decide_offers(candidates, removal, app_stays);
    std::vector<RelatedPath> out;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& offer = offers[i];
        // Skipped before measuring, so no folder is walked for an entry that will not be shown.
        // Entries that are shown but may not be ticked are still measured.
        if (!offer.offered) continue;
        auto totals = measure_path(candidates[i].path);
        out.push_back({candidates[i].path, candidates[i].kind, totals.size, totals.file_count,
                       offer.removable, offer.ticked, offer.note, totals.frees});
    }
    return out;
}

std::optional<std::string> own_folder_block(const std::string& app_path,
                                            const RemovalFolders& removal) {
    const std::string shown = to_valid_utf8(app_path);
    const auto item = platform::reach_item(shown);
    auto f = offer_facts(shown, item, removal);
    f.role = OfferRole::own_folder;
    // For a folder that is not owned or may not be moved, `decide_offer` settles on another note
    // before it looks at the holder, so the process lookup is spared.
    if (item && f.owned && f.may_move) {
        const auto holders = platform::entry_holders({item->real_path});
        if (holders[0]) f.holder = EntryHolder{holders[0]->pid, holders[0]->name};
    }
    auto offer = decide_offer(f);
    // In this role an entry is removable exactly when its note is empty, so a returned reason
    // always has text.
    if (offer.removable) return std::nullopt;
    return offer.note;
}

}  // namespace quillbay
