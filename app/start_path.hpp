#pragma once
// A folder given on the command line (`quillbay PATH`, `quillbay serve PATH`) travels to the page
// in the address's fragment, next to the loopback token, so both doors hand it over the same way
// and the page scans it as if it had been chosen with Choose Folder.

#include <string>
#include <string_view>

namespace quillbay {

// "path=" and the path percent-encoded (every byte but letters, digits, "-._~/"), ready to join a
// fragment; the page reads it back with decodeURIComponent.
std::string start_path_fragment(std::string_view path);

// The address `base` (which may already carry a fragment) with the start path added, or `base`
// unchanged when there is no start path.
std::string with_start_path(std::string base, std::string_view path);

}  // namespace quillbay
