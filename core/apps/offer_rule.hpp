#pragma once
// The one rule that decides what the program offers to remove: for a candidate entry, from plain
// facts about it, whether it is shown at all, whether it may be ticked, whether it starts ticked
// and, when not, why. Leftovers, an application's own places, data left behind and the uninstall's
// last look all ask it, so what is offered is what the uninstall takes.

#include <cstdint>
#include <optional>
#include <string>

#include "core/apps/removal_rule.hpp"

namespace quillbay {

// A running process that holds an entry: a file or socket open inside it, its working folder,
// a file it maps.
struct EntryHolder {
    std::uint32_t pid = 0;
    std::string name;

    bool operator==(const EntryHolder&) const = default;
};

enum class OfferRole {
    leftover,    // something an application left outside its own folder
    own_folder,  // the application's own folder (or file), which an uninstall moves first
};

struct OfferFacts {
    OfferRole role = OfferRole::leftover;
    // Reached, and where it really lies judged by the removal rule.
    bool reached = true;
    RemovalVerdict verdict = RemovalVerdict::removable;
    // Any other refusal of the removal rule (the trash's own, a link leading out).
    bool refused = false;
    // The entry belongs to the user running the program.
    bool owned = true;
    // The user may move it out of its folder (write access there, and the sticky rule).
    bool may_move = true;
    // Its name starts with "."; and whether its place yields only such entries (the top of a
    // Linux home folder, where the visible entries are the user's own work).
    bool hidden = false;
    bool hidden_only_place = false;
    std::optional<EntryHolder> holder;
    // The application stays installed (only its leftovers go): it still uses what it left.
    bool app_stays = false;
};

struct Offer {
    bool offered = false;    // shown at all
    bool removable = false;  // may be ticked and moved
    bool ticked = false;     // starts ticked
    std::string note;        // why it may not be ticked, or why it starts unticked; else empty

    bool operator==(const Offer&) const = default;
};

Offer decide_offer(const OfferFacts& facts);

// Why the uninstall will not move `given` beyond the removal rule: another user's entry, one its
// folder does not let the user move, one a running process holds. Nothing when it may go.
std::optional<std::string> taking_refusal(const std::string& given, const OfferFacts& facts);

// "In use by {name} ({pid})".
std::string in_use_text(const EntryHolder& holder);

// The reason an application whose folder the user cannot move is not uninstalled.
inline constexpr const char* kNeedsAdministrator =
    "Installed for all users: removing it needs an administrator.";

}  // namespace quillbay
