#pragma once
// One application's detail: the application as listed, and what it left in the places
// applications keep data, each sized and checked against the removal rule.

#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "core/apps/app_detail.hpp"
#include "core/apps/offer_entries.hpp"
#include "core/apps/removal_rule.hpp"
#include "core/platform/app_locations.hpp"

namespace quillbay {

// The first application whose path or bundle id is `key`.
std::expected<AppInfo, std::string> find_application(const std::vector<AppInfo>& apps,
                                                     const std::string& key);

// The entries of the places whose names contain a term, and in a place of hidden entries only
// those named after one of `exact` (however short), in the order of the places. An entry
// `excluded` answers true for (the application's own folder) is passed over.
std::vector<OfferCandidate> leftover_candidates(
    const std::vector<std::string>& terms, const std::vector<std::string>& exact,
    const std::vector<platform::LeftoverPlace>& places,
    const std::function<bool(const std::string&)>& excluded = nullptr);

// Those candidates as the offer rule decides them, measured, largest first, repeats dropped.
std::vector<RelatedPath> find_leftovers(
    const std::vector<std::string>& terms, const std::vector<platform::LeftoverPlace>& places,
    const RemovalFolders& removal,
    const std::function<bool(const std::string&)>& excluded = nullptr);

// An application that stays installed when its leftovers go: one a package manager installed,
// or a registered one whose folder the program cannot take.
bool stays_installed(const AppInfo& app);

// A registered application whose install folder is unknown or gone: only what it left elsewhere
// can go; the application itself stays for the system's own list to remove.
bool registered_without_folder(const AppInfo& app);

// Sorts by size, largest first (stable), then drops an entry whose path repeats the one before.
void sort_leftovers(std::vector<RelatedPath>& related);

// "That application is no longer installed." when nothing listed has this path or bundle id.
std::expected<AppDetail, std::string> application_detail(const std::string& key,
                                                         const platform::AppLocations& where);

}  // namespace quillbay
