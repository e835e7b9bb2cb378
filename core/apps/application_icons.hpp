#pragma once
// Pictures of listed applications, for the page's list and detail.

#include <string>
#include <utility>
#include <vector>

#include "core/platform/app_locations.hpp"

namespace quillbay {

// For each key (an application's path, or a package's name for an application without one) whose
// menu entry names an icon that can be shown: the key and a data: URL. Keys without a picture,
// and repeated keys, are left out.
std::vector<std::pair<std::string, std::string>> application_icons(
    const std::vector<std::string>& keys, const platform::AppLocations& where);

}  // namespace quillbay
