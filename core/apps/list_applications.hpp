#pragma once
// The installed applications: registered ones, packaged ones, then programs in the program
// folders registered nowhere; every folder measured, largest first.

#include <vector>

#include "core/apps/app_info.hpp"
#include "core/platform/app_locations.hpp"

namespace quillbay {

// Never fails: what cannot be read is passed over or takes its default.
std::vector<AppInfo> list_applications(const platform::AppLocations& where);

// The same applications without measuring any folder (sizes from the sources only), for what
// needs to know only which applications are installed.
std::vector<AppInfo> installed_applications_unmeasured(const platform::AppLocations& where);

}  // namespace quillbay
