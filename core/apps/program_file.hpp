#pragma once
// What marks a program on Windows: a file whose extension is "exe" in any letter case.

#include <string_view>

namespace quillbay {

// True for a file name whose extension (the text after its last ".", a leading "." starting no
// extension) is "exe" in any letter case.
bool has_exe_extension(std::string_view name);

}  // namespace quillbay
