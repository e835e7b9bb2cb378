#pragma once
// What marks a program file: on Windows a file whose extension is "exe" in any letter case, on
// Linux a file that may be executed; there an executable "*.AppImage" is a program by itself.

#include <string_view>

#include "core/platform/path_style.hpp"

namespace quillbay {

// True for a file name whose extension (the text after its last ".", a leading "." starting no
// extension) is "exe" in any letter case.
bool has_exe_extension(std::string_view name);

// An entry of a folder as the program rules see it.
struct ProgramFileFacts {
    std::string_view name;
    bool is_folder = false;
    bool may_execute = false;  // Linux: a regular file with an execute bit
};

// True for an entry that is a program file on a system of `style`.
bool is_program_file(const ProgramFileFacts& entry, platform::PathStyle style);

// True for a self-contained program file: on Linux an executable file named
// "<something>.AppImage"; none on Windows.
bool is_app_image(const ProgramFileFacts& entry, platform::PathStyle style);

}  // namespace quillbay
