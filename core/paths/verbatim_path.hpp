#pragma once
// Windows' verbatim paths ("\\?\C:\..." and "\\?\UNC\server\share\..."), which the system answers
// with, turned back into the plain paths users read and the rules compare.

#include <string>
#include <string_view>

namespace quillbay {

// "\\?\C:\x" becomes "C:\x" and "\\?\UNC\server\share\x" becomes "\\server\share\x"; a path
// without the prefix, or a verbatim path of another kind (a volume GUID), comes back unchanged.
std::string without_verbatim_prefix(std::string_view path);

}  // namespace quillbay
