#pragma once

#include <string_view>

namespace quillbay {

// True for a path that can name no item at all: it is empty (some libraries take that for the
// working folder) or holds a NUL character (the system would read it only up to the NUL and
// reach some other item). Every operation on such a path fails as on a missing path; the
// platform layer checks it wherever a path is handed to the system.
inline bool names_nothing(std::string_view path) {
    return path.empty() || path.find('\0') != std::string_view::npos;
}

}  // namespace quillbay
