#pragma once
// UTF-8 and UTF-16 for the shell facilities (home, user folders, Recycle Bin, File Explorer), and
// the system's own wording of an error code.

#include <windows.h>

#include <string>
#include <string_view>

namespace quillbay::platform::shell_text {

// UTF-8 to UTF-16; invalid UTF-8 becomes U+FFFD.
std::wstring to_wide(std::string_view text);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string to_utf8(std::wstring_view text);

// The system's description of a Win32 error code or an HRESULT, without the line break and full
// stop it ends with; the bare code when the system has none.
std::string describe_error(DWORD code);

}  // namespace quillbay::platform::shell_text
