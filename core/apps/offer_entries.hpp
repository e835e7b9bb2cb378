#pragma once
// The offer rule on disk: every candidate entry reached as the uninstall will reach it, its facts
// read (where it lies, whose it is, whether its folder lets the user move it, which running
// process holds it), decided by `decide_offer`, and the offered ones measured.

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/apps/app_detail.hpp"
#include "core/apps/offer_rule.hpp"
#include "core/apps/removal_rule.hpp"
#include "core/platform/path_reach.hpp"

namespace quillbay {

struct OfferCandidate {
    std::string path;
    std::string kind;
    bool hidden_only_place = false;  // its place yields hidden entries only
};

// The facts of one reached entry, its holder left for the caller to find.
OfferFacts offer_facts(const std::string& shown,
                       const std::expected<platform::ReachedItem, platform::ReachError>& item,
                       const RemovalFolders& removal);

// The decision for each candidate, in order; the holders of all of them are found in one pass.
std::vector<Offer> decide_offers(const std::vector<OfferCandidate>& candidates,
                                 const RemovalFolders& removal, bool app_stays);

// The offered candidates, each measured, in the candidates' order.
std::vector<RelatedPath> offered_entries(const std::vector<OfferCandidate>& candidates,
                                         const RemovalFolders& removal, bool app_stays);

// The application's own folder (or file) judged by the same rule: nothing when it may be moved,
// else why not.
std::optional<std::string> own_folder_block(const std::string& app_path,
                                            const RemovalFolders& removal);

}  // namespace quillbay
