#include "core/apps/offer_rule.hpp"

namespace quillbay {

std::string in_use_text(const EntryHolder& holder) {
    return "In use by " + holder.name + " (" + std::to_string(holder.pid) + ")";
}

Offer decide_offer(const OfferFacts& f) {
    Offer out;
    if (f.role == OfferRole::own_folder) {
        // The application is listed whatever its folder allows; only its removal waits.
        out.offered = true;
        if (!f.reached || f.verdict != RemovalVerdict::removable || f.refused)
            out.note = "Its folder lies outside the folders applications are removed from.";
        else if (!f.owned || !f.may_move)
            out.note = kNeedsAdministrator;
        else if (f.holder)
            out.note = in_use_text(*f.holder);
        out.removable = out.note.empty();
        out.ticked = out.removable;
        return out;
    }
    // Never shown: another user's entry, the user's own work at the top of the home folder, and
    // the folders every application shares or the user keeps.
    if (!f.owned) return out;
    if (f.hidden_only_place && !f.hidden) return out;
    if (f.verdict == RemovalVerdict::personal_folder || f.verdict == RemovalVerdict::shared_folder)
        return out;
    out.offered = true;
    if (!f.reached || f.verdict != RemovalVerdict::removable || f.refused) {
        out.note = "Outside the folders applications keep their data in";
        return out;
    }
    if (!f.may_move) {
        out.note = "Its folder does not let you move it";
        return out;
    }
    if (f.holder) {
        out.note = in_use_text(*f.holder);
        return out;
    }
    out.removable = true;
    if (f.app_stays) {
        out.note = "The app still uses this";
        return out;
    }
    out.ticked = true;
    return out;
}

std::optional<std::string> taking_refusal(const std::string& given, const OfferFacts& f) {
    if (!f.reached) return std::nullopt;  // the removal rule has said why already
    if (!f.owned) return "Refusing to remove " + given + ": it belongs to another user.";
    if (!f.may_move)
        return "Refusing to remove " + given +
               ": its folder does not let you move it; that needs an administrator.";
    if (f.holder)
        return "Refusing to remove " + given + ": it is in use by " + f.holder->name + " (" +
               std::to_string(f.holder->pid) + "). Close that program first.";
    return std::nullopt;
}

}  // namespace quillbay
