#pragma once
// The package manager's database texts: the status file's stanzas and a package's file list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillbay::platform {

struct DpkgPackage {
    std::string name;
    std::string version;
    std::string architecture;
    std::optional<std::uint32_t> installed_size_kib;
};

// The installed packages of a status file's text, in file order. Stanzas that are not installed
// (removed, half-installed, config files only) or lack a name are passed over; a malformed
// Installed-Size counts as absent.
std::vector<DpkgPackage> parse_dpkg_status(std::string_view text);

// The desktop files a package's file list puts directly in `applications_dir`, in list order.
std::vector<std::string> desktop_files_in_list(std::string_view list_text,
                                               std::string_view applications_dir);

}  // namespace quillbay::platform
