#pragma once
// A folder found inside another found folder would count the same bytes twice, and removing both
// would move one of them out from under the other.

#include <vector>

#include "core/devjunk/junk_scan_result.hpp"

namespace quillbay {

// Of items whose paths lie one inside the other (or are the same), keeps the one that comes first
// in `items`, the outer or the inner; every other item stays, in its order. Paths are compared
// component by component with the platform's separators, letter case significant.
std::vector<JunkItem> one_item_per_tree(std::vector<JunkItem> items);

}  // namespace quillbay
