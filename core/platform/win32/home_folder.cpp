// Windows home folder: the user's profile folder as the known-folder service names it.

#include "core/platform/home_folder.hpp"

#include "core/platform/win32/known_folder.hpp"

namespace quillbay::platform {

std::optional<std::string> home_folder() {
    return known_folder(FOLDERID_Profile);
}

}  // namespace quillbay::platform
