#pragma once
// Text at the Win32 layer's edge: the layer speaks UTF-8 above and UTF-16 to the system. Only the
// Win32 layer includes this header.

#include <optional>
#include <string>
#include <string_view>

namespace quillbay::platform::win32 {

// UTF-8 to UTF-16; bytes that are not valid UTF-8 become U+FFFD. A surrogate written as UTF-8
// would be (ED A0..BF xx), which only `to_exact_utf8` produces, comes back as that surrogate.
std::wstring to_wide(std::string_view utf8);

// UTF-16 to UTF-8; a lone surrogate (a name no UTF-8 text can hold) becomes U+FFFD.
std::string to_utf8(std::wstring_view wide);

// UTF-16 to the UTF-8 way of writing every unit, lone surrogates included: what a path must be
// to reach an entry whose name is not valid UTF-16. Never shown: text for the user comes from
// `to_utf8`.
std::string to_exact_utf8(std::wstring_view wide);

// The system's absolute form of `path` ("." and ".." resolved by the text, no link followed);
// nothing when the system cannot make one.
std::optional<std::wstring> full_path_name(const std::wstring& path);

// The UTF-16 path a Win32 file call takes for a UTF-8 path: either slash accepted, a bare drive
// taken as its root, and the \\?\ (or \\?\UNC\) long form where the length needs it. A relative
// path that long is first made absolute, since the long form has no relative kind.
std::wstring wide_path(std::string_view utf8_path);

// The same path made absolute and always in the long form (\\?\C:\... or \\?\UNC\...), so that
// names joined below it reach their items at any length; "." and ".." are resolved first.
std::wstring absolute_long_path(std::string_view utf8_path);

// The system's description of a Win32 error code, without the trailing line break and full stop
// the system adds; "error N" when it has none.
std::string error_text(unsigned long code);

}  // namespace quillbay::platform::win32
