#include "core/apps/program_file.hpp"

namespace quillbay {

bool has_exe_extension(std::string_view name) {
    auto dot = name.rfind('.');
    // ".exe" alone is a hidden file's name with no extension.
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string_view ext = name.substr(dot + 1);
    if (ext.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        char c = ext[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != "exe"[i]) return false;
    }
    return true;
}

}  // namespace quillbay
