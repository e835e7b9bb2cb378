// A search with no scope searches the user's profile folder on Windows: there is no one root of
// the whole computer, and the drives hold the system's own folders besides the user's files.

#include "core/platform/search_scope.hpp"

#include "core/platform/home_folder.hpp"

namespace quillbay::platform {

std::optional<std::string> default_search_root() {
    return home_folder();
}

}  // namespace quillbay::platform
