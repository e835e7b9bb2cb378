#pragma once
// What `xdg-mime query default SCHEME` answers: the desktop file id of the default handler.

#include <optional>
#include <string>
#include <string_view>

namespace quillbay::platform {

// The first line's desktop file id ("org.gnome.Software.desktop"); nothing for an empty answer
// or anything that is not a plain desktop file name.
std::optional<std::string> default_handler_id(std::string_view answer);

}  // namespace quillbay::platform
