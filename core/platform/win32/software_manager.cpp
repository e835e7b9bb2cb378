// Windows has no appstream: handler; the page shows no way there, since no application the
// catalogue lists there is a package manager's.

#include "core/platform/software_manager.hpp"

namespace quillbay::platform {

std::optional<SoftwareManager> appstream_handler() {
    return std::nullopt;
}

std::expected<void, std::string> open_in_software_manager(const std::string&) {
    return std::unexpected(std::string("No software manager is installed."));
}

}  // namespace quillbay::platform
