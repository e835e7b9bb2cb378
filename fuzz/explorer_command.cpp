// The command that shows an item in File Explorer, built from a path the page sends. Read back
// by the command-line rules, it is the program and one /select argument naming that path (its
// slashes turned, trailing separators aside); a path that cannot be one argument is refused.

#include <string>

#include "core/platform/portable/explorer_command.hpp"
#include "fuzz/fuzz_check.hpp"
#include "fuzz/windows_argv.hpp"

using namespace quillbay;

namespace {

std::string without_trailing_backslashes(std::string path) {
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = fuzz::as_text(data, size);
    const auto command = explorer_select_command(path);
    if (!command) {
        fuzz::require(path.find_first_of(std::string_view("\"\0", 2)) != std::string_view::npos,
                      "only a path holding a quote or a NUL is refused");
        return 0;
    }
    const auto argv = fuzz::windows_argv(*command);
    fuzz::require(argv.size() == 2 && argv[0] == "explorer" && argv[1].starts_with("/select,"),
                  "the command is the program and one /select argument");
    std::string item(path);
    for (char& c : item)
        if (c == '/') c = '\\';
    fuzz::require(
        without_trailing_backslashes(argv[1].substr(8)) == without_trailing_backslashes(item),
        "the argument names the path");
    return 0;
}
