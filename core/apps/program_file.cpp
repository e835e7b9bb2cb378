/*
 * Judges a folder entry by its name and flags alone, without reading the disk; the style passed in
 * chooses between the extension test and the execute flag.
 */
#include "core/apps/program_file.hpp"

namespace quillbay {

bool has_exe_extension(std::string_view name) {
    auto dot = name.rfind('.');
    // ".exe" alone is a hidden file's name with no extension.
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string_view ext = name.substr(dot + 1);
    // This keeps the index below inside `ext`: "a.exe1" stops here, while "a.EXE" goes on and is
    // folded letter by letter, A to Z only, whatever the locale.
    if (ext.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        char c = ext[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != "exe"[i]) return false;
    }
    return true;
}

bool is_program_file(const ProgramFileFacts& entry, platform::PathStyle style) {
    if (entry.is_folder) return false;
    return style == platform::PathStyle::windows ? has_exe_extension(entry.name)
                                                 : entry.may_execute;
}

bool is_app_image(const ProgramFileFacts& entry, platform::PathStyle style) {
    constexpr std::string_view suffix = ".AppImage";
    // ".AppImage" alone names a hidden file, not an image.
    return style == platform::PathStyle::posix && !entry.is_folder && entry.may_execute &&
           entry.name.size() > suffix.size() && entry.name.ends_with(suffix);
}

}  // namespace quillbay
