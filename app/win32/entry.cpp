// The program's start on Windows: the doors are linked into the program (there is no GUI stack
// to keep out of a `quillbay call`), and the arguments arrive as UTF-16 through wmain, whole
// whatever the ANSI code page.

#include <string>
#include <vector>

#include "app/entry.hpp"
#include "core/platform/win32/wide_text.hpp"

extern "C" int quillbay_desktop_main(int argc, char** argv);

namespace quillbay {

int run_desktop(int argc, char** argv) {
    return quillbay_desktop_main(argc, argv);
}

}  // namespace quillbay

// The rest of the program reads UTF-8 everywhere.
int wmain(int argc, wchar_t** wargv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(quillbay::platform::win32::to_utf8(wargv[i]));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return quillbay::quillbay_main(argc, argv.data());
}
