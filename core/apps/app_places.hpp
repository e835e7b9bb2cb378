#pragma once
// The application places of the system this program runs on, laid out by that system's rule from
// what the platform reads.

#include <optional>
#include <string>

#include "core/platform/app_locations.hpp"

namespace quillbay {

// The places for a user whose home folder is `home` (none known: the places below it are left
// out).
platform::AppLocations app_locations(const std::optional<std::string>& home);

}  // namespace quillbay
