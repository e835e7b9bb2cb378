#pragma once
// Whether the user may take an entry: whose it is, and whether its folder lets the user move it.
// Read on the entry as reached, through its open parent folder.

#include "core/platform/path_reach.hpp"

namespace quillbay::platform {

struct EntryAccess {
    bool owned = false;     // it belongs to the user running the program
    bool may_move = false;  // its folder lets that user move it out
};

// Nothing readable answers neither: the offer then errs on the side of not offering.
EntryAccess entry_access(const ReachedItem& item);

}  // namespace quillbay::platform
