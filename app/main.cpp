// Quillbay's entry: the command line door, and later the window and the loopback bridge.

#include <cstring>
#include <iostream>
#include <string_view>

#include "app/cli.hpp"

namespace {

constexpr std::string_view kUsage =
    "usage: quillbay [--help] [--version]\n"
    "       quillbay call NAME [JSON-ARGS]   run one command and print its JSON answer\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2) {
        std::string_view first = argv[1];
        if (first == "--help" || first == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (first == "--version") {
            std::cout << "quillbay " << QUILLBAY_VERSION << "\n";
            return 0;
        }
        if (first == "call") return quillbay::run_call_command(argc, argv);
        std::cerr << "quillbay: unknown argument '" << first << "'\n" << kUsage;
        return 2;
    }
    std::cerr << kUsage;
    return 2;
}
