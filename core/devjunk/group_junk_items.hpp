#pragma once

#include <vector>

#include "core/devjunk/junk_scan_result.hpp"

namespace quillbay {

// Puts the items into one group per kind, in the order the kinds first appear, then sorts each
// group's items and the groups themselves largest first. Both sorts are stable, so ties keep the
// order the items came in.
std::vector<JunkGroup> group_junk_items(std::vector<JunkItem> items);

}  // namespace quillbay
