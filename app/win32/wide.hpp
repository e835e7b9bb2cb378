#pragma once
// UTF-8 to UTF-16 and back for the program's own Win32 calls.

#include <string>
#include <string_view>

namespace quillbay {

std::wstring to_wide(std::string_view utf8);

// A lone surrogate becomes U+FFFD, so any UTF-16 the system hands over makes valid UTF-8.
std::string to_utf8(std::wstring_view wide);

}  // namespace quillbay
