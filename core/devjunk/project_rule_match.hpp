#pragma once
// Which project rule claims a folder, from the folder's name and what stands beside it. Plain
// records in, a rule out: the walk reads the entries, this decides.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/devjunk/junk_rules.hpp"

namespace quillbay {

// What an entry beside a candidate is, as far as a marker cares.
enum class BesideKind : std::uint8_t {
    file,    // a regular file the program may read
    folder,  // a real folder (not a link) the program may read
    other,   // a link, a pipe, a socket, a device, or an entry the program may not read
};

struct BesideEntry {
    std::string_view name;
    BesideKind kind = BesideKind::other;
};

// Whether an entry of this name could confirm or stop some rule, so the walk must learn what kind
// of entry it is. Entries of other names may be left out of what is handed below.
bool may_mark(const JunkRuleTables& tables, std::string_view name);

// The rule that claims a folder named `candidate`: the first in table order whose name it is,
// whose marker (if it has one) stands in `beside`, and whose `unless` does not. Nothing when no
// rule does; the folder is then an ordinary one. `beside` holds the entries of the candidate's
// folder, or at least those for which `may_mark` is true.
const ProjectRule* project_rule_for(const JunkRuleTables& tables, std::string_view candidate,
                                    std::span<const BesideEntry> beside);

}  // namespace quillbay
