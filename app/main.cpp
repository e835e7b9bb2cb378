// Quillbay's entry. The command line door runs here; the window and the loopback bridge open
// through run_desktop, which each system's entry file provides (on Linux a module loaded only
// when one of them opens, so a `quillbay call` starts in a few milliseconds instead of loading
// the whole GUI stack first).

#include <iostream>
#include <string>
#include <string_view>

#include "app/cli.hpp"
#include "app/entry.hpp"
#include "app/usage.hpp"

namespace quillbay {

int quillbay_main(int argc, char** argv) {
    if (argc < 2) return run_desktop(argc, argv);
    std::string_view first = argv[1];
    const bool help = first == "--help" || first == "-h";
    // Help and the version take nothing after them: a word there was meant for something else.
    if ((help || first == "--version") && argc > 2)
        return usage_error(std::string(first) + " takes no arguments, but was given '" + argv[2] +
                           "'");
    if (help) {
        print_help(std::cout);
        return 0;
    }
    if (first == "--version") {
        std::cout << "quillbay " << QUILLBAY_VERSION << "\n";
        return 0;
    }
    if (first == "call") return run_call_command(argc, argv);
    if (first == "serve") return run_desktop(argc, argv);
    // Anything else that is not an option is a folder to open, which the doors check is there;
    // "--" lets a folder start with "-".
    if (!first.starts_with('-') || first == "--") return run_desktop(argc, argv);
    std::cerr << "quillbay: unknown argument '" << first << "'\n" << kUsage;
    return 2;
}

}  // namespace quillbay
