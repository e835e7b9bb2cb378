#pragma once
// Pictures of listed applications, for the page's list and detail.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform/app_locations.hpp"

namespace quillbay {

// Each picture is read from a file of at most this size...
inline constexpr std::size_t kMaxIconFileBytes = 256u << 10;
// ...and all the pictures of one answer, as data: URLs, come to at most this many bytes. The page
// draws its own placeholder for an application left without one.
inline constexpr std::size_t kMaxIconAnswerBytes = 8u << 20;

// One spelling per application: an absolute path loses repeated and trailing separators and "."
// steps ("/opt//app/./" is "/opt/app"); anything else (a package name) is kept as it is.
std::string icon_key_form(std::string_view key);

// For each key (an application's path, or a package's name for an application without one) whose
// menu entry names an icon that can be shown: the key as sent and a data: URL. Keys are taken in
// order; a key that names an application already answered (in any spelling), a key without a
// picture and a picture that would take the answer past its bound are left out.
std::vector<std::pair<std::string, std::string>> application_icons(
    const std::vector<std::string>& keys, const platform::AppLocations& where);

}  // namespace quillbay
