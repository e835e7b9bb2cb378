#pragma once
// Which project rule claims a folder, from the folder's name and what stands beside it. Plain
// records in, a rule out: the walk reads the entries, this decides.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/devjunk/junk_rules.hpp"

namespace quillbay {

// What an entry beside a candidate is, as far as a marker cares.
enum class BesideKind : std::uint8_t {
    file,    // a regular file the program may read
    folder,  // a real folder (not a link) the program may read
    other,   // a link, a pipe, a socket, a device, or an entry the program may not read
};

// An entry beside a candidate, or inside it (then `name` is its path below the candidate).
struct BesideEntry {
    std::string_view name;
    BesideKind kind = BesideKind::other;
    std::uint64_t length = 0;  // of a file
};

// Whether an entry of this name could confirm or stop some rule, so the walk must learn what kind
// of entry it is. Entries of other names may be left out of what is handed below.
bool may_mark(const JunkRuleTables& tables, std::string_view name);

// The paths below a candidate that rules known by what stands inside may ask about, for a
// candidate standing in the folder `parent_in_home` (its path below the home folder with "/",
// "" for the home folder itself, nothing when it lies elsewhere). Empty when no such rule may
// claim anything there.
std::vector<std::string_view> inside_marker_names(const JunkRuleTables& tables,
                                                  std::optional<std::string_view> parent_in_home);

// The rule that claims a folder named `candidate`: the first in table order whose name it is (or
// that takes any name), whose marker (if it has one) stands in `beside`, whose `unless` does
// not, whose `inside` marker stands in `inside`, and whose folders of the home folder (if it has
// any) include the candidate's folder. Nothing when no rule does; the folder is then an ordinary
// one. `beside` holds the entries of the candidate's folder, or at least those for which
// `may_mark` is true; `inside` what was found inside it at the paths `inside_marker_names` gave.
const ProjectRule* project_rule_for(const JunkRuleTables& tables, std::string_view candidate,
                                    std::span<const BesideEntry> beside,
                                    std::span<const BesideEntry> inside = {},
                                    std::optional<std::string_view> parent_in_home = std::nullopt);

}  // namespace quillbay
