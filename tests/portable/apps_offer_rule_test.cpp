// The one rule that decides every offer, over plain facts: owner, hidden name in a place of hidden
// entries, holder, write access, the user's own and shared folders, and an app that stays.

#include <gtest/gtest.h>

#include <string>

#include "core/apps/offer_rule.hpp"
#include "core/apps/search_terms.hpp"

namespace quillbay {
namespace {

TEST(OfferRule, LeftoversFromPlainFacts) {
    using enum RemovalVerdict;
    const EntryHolder chromium{4242, "chromium"};
    // Starts from default facts, which the first case shows to be fully removable, and applies one
    // change. Each row thus states just what sets it apart from the user's own, unheld leftover.
    auto facts = [](auto change) {
        OfferFacts f;
        change(f);
        return f;
    };
    struct Case {
        const char* what;
        OfferFacts facts;
        Offer offer;
    };
    // There are two ways to say no. An empty Offer means the entry is not shown at all: it belongs
    // to someone else, is visible where only hidden entries count, or is a personal or shared
    // folder. The others are shown with a note that says why they cannot go.
    const Case cases[] = {
        {"the app's own leftover", facts([](OfferFacts&) {}), {true, true, true, ""}},
        {"another user's entry", facts([](OfferFacts& f) { f.owned = false; }), {}},
        {"a visible entry at the top of the home folder",
         facts([](OfferFacts& f) { f.hidden_only_place = true; }),
         {}},
        {"a hidden entry at the top of the home folder",
         facts([](OfferFacts& f) {
             // Being hidden matters in such a place only. The visible entry elsewhere, a few rows
             // down, gets the full offer.
             f.hidden_only_place = true;
             f.hidden = true;
         }),
         {true, true, true, ""}},
        {"a visible entry elsewhere", facts([](OfferFacts& f) { f.hidden = false; }),
         {true, true, true, ""}},
        {"one of the user's own folders", facts([](OfferFacts& f) { f.verdict = personal_folder; }),
         {}},
        {"a folder every application shares",
         facts([](OfferFacts& f) { f.verdict = shared_folder; }),
         {}},
        {"held by a running process", facts([&](OfferFacts& f) { f.holder = chromium; }),
         {true, false, false, "In use by chromium (4242)"}},
        {"its folder does not let the user move it",
         facts([](OfferFacts& f) { f.may_move = false; }),
         {true, false, false, "Its folder does not let you move it"}},
        {"outside the allowed folders", facts([](OfferFacts& f) { f.verdict = outside; }),
         {true, false, false, "Outside the folders applications keep their data in"}},
        {"a link leading out", facts([](OfferFacts& f) { f.refused = true; }),
         {true, false, false, "Outside the folders applications keep their data in"}},
        {"an app that stays installed", facts([](OfferFacts& f) { f.app_stays = true; }),
         {true, true, false, "The app still uses this"}},
        {"held, of an app that stays",
         facts([&](OfferFacts& f) {
             // The holder outweighs the app that stays. That fact alone would turn off just the
             // third flag, but a held entry loses the second as well and carries the holder's
             // note.
             f.app_stays = true;
             f.holder = chromium;
         }),
         {true, false, false, "In use by chromium (4242)"}},
        {"another user's, held", facts([&](OfferFacts& f) {
             // Ownership comes before the holder: the entry is left out entirely, and nothing is
             // said about the process.
             f.owned = false;
             f.holder = chromium;
         }),
         {}},
        {"not reached", facts([](OfferFacts& f) {
             // Not being reached does not soften the verdict: the answer is the same as for an
             // entry outside the allowed folders that was reached.
             f.reached = false;
             f.verdict = outside;
         }),
         {true, false, false, "Outside the folders applications keep their data in"}},
    };
    for (const auto& c : cases) EXPECT_EQ(decide_offer(c.facts), c.offer) << c.what;
}

TEST(OfferRule, TheApplicationsOwnFolder) {
    using enum RemovalVerdict;
    struct Case {
        const char* what;
        bool owned;
        bool may_move;
        std::optional<EntryHolder> holder;
        RemovalVerdict verdict;
        std::string note;  // empty: it may go
    };
    // The note doubles as the expected answer, since an empty one means removable. A foreign owner
    // and a folder without write access share one note, because both need an administrator.
    const Case cases[] = {
        {"the user's own", true, true, {}, removable, ""},
        {"installed by the administrator", false, true, {}, removable, kNeedsAdministrator},
        {"in a folder the user may not write", true, false, {}, removable, kNeedsAdministrator},
        {"running", true, true, EntryHolder{7, "telegram"}, removable, "In use by telegram (7)"},
        {"outside", true, true, {}, outside,
         "Its folder lies outside the folders applications are removed from."},
    };
    for (const auto& c : cases) {
        OfferFacts f;
        // The role changes what a foreign owner means. A leftover with owned = false is dropped
        // from the list, while an application's own folder stays listed with a note.
        f.role = OfferRole::own_folder;
        f.owned = c.owned;
        f.may_move = c.may_move;
        f.holder = c.holder;
        f.verdict = c.verdict;
        // An application is listed whatever its folder allows; only its removal waits.
        const auto offer = decide_offer(f);
        EXPECT_TRUE(offer.offered) << c.what;
        EXPECT_EQ(offer.removable, c.note.empty()) << c.what;
        EXPECT_EQ(offer.note, c.note) << c.what;
    }
}

TEST(OfferRule, TheUninstallsRefusalNamesWhatStopsIt) {
    // The facts pile up through this test and are not reset. Each new one must replace the message
    // before it, which fixes the order of precedence: owner, then write access, then the holder.
    OfferFacts f;
    EXPECT_EQ(taking_refusal("/tmp/x", f), std::nullopt);
    f.holder = EntryHolder{99, "chromium"};
    EXPECT_EQ(taking_refusal("/tmp/x", f),
              "Refusing to remove /tmp/x: it is in use by chromium (99). Close that program "
              "first.");
    f.may_move = false;
    EXPECT_EQ(taking_refusal("/tmp/x", f), "Refusing to remove /tmp/x: its folder does not let "
                                           "you move it; that needs an administrator.");
    f.owned = false;
    EXPECT_EQ(taking_refusal("/tmp/x", f), "Refusing to remove /tmp/x: it belongs to another user.");
}

TEST(OfferRule, HiddenEntriesNamedAfterAShortName) {
    AppInfo vim;
    vim.name = "Vim";
    vim.names = {"vim", "gvim", "Vi IMproved", "org.vim.Vim"};
    // Names are put in lower case and repeats are merged, so "Vim" and "vim" give one. "Vi
    // IMproved", the one with spaces, is left out.
    const auto names = exact_names(vim);
    EXPECT_EQ(names, (std::vector<std::string>{"vim", "gvim", "org.vim.vim"}));
    struct Case {
        const char* name;
        bool matches;
    };
    // After the dot must come a whole name, followed by nothing, by "rc" or "info", or by a part
    // set off with "-". Starting with the name is not enough, or ".vimeo" would be taken for
    // Vim's. ".gvimrc" matches through the second name, and "vim" fails for want of the dot.
    const Case cases[] = {
        {".vim", true},      {".vimrc", true},    {".viminfo", true}, {".gvimrc", true},
        {".vim-backup", true}, {"vim", false},    {".vimeo", false},  {".vi", false},
        {".nvim", false},    {".vimrcx", false},
    };
    for (const auto& c : cases) EXPECT_EQ(hidden_name_of(c.name, names), c.matches) << c.name;
}

}  // namespace
}  // namespace quillbay
