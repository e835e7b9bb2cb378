#include "app/cli.hpp"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/usage.hpp"
#include "core/bridge/command_listing.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"

namespace quillbay {
namespace {

constexpr std::string_view kCallUsage = "usage: quillbay call NAME [JSON-ARGS]\n";
constexpr std::string_view kListingHead = "commands, with the keys of their JSON-ARGS:\n";

// Building the table starts nothing: the monitor's sampler waits for the first call that needs it.
std::string listing() {
    AppState state;
    return command_listing(command_table(state));
}

}  // namespace

void print_help(std::ostream& out) {
    out << kUsage << "\n" << kListingHead;
    AppState state;
    for (const auto& command : command_table(state))
        out << "  " << command_listing_line(command) << "\n";
    out << "\n" << kSearchScopeNote;
}

int run_call_command(int argc, char** argv) {
    // argv: quillbay call NAME [JSON-ARGS], or quillbay call [--list]
    if (argc == 2) {
        // Without a name the shell user is shown what there is to call.
        std::cerr << kCallUsage << "\n" << kListingHead << listing();
        return 2;
    }
    if (argc == 3 && std::string_view(argv[2]) == "--list") {
        std::cout << listing();
        return 0;
    }
    if (argc > 4) {
        std::cerr << kCallUsage;
        return 2;
    }
    std::string name = argv[2];
    nlohmann::json args = nlohmann::json::object();
    if (argc == 4) {
        try {
            args = nlohmann::json::parse(argv[3]);
        } catch (const nlohmann::json::exception& e) {
            // Not only syntax: a number out of the reader's range (1e400) is refused here too.
            std::cerr << "quillbay: JSON-ARGS is not valid JSON: " << e.what() << "\n"
                      << kCallUsage;
            return 2;
        }
        if (!args.is_object()) {
            std::cerr << "quillbay: JSON-ARGS must be a JSON object\n" << kCallUsage;
            return 2;
        }
    }
    AppState state;
    Dispatcher dispatcher(command_table(state));
    if (!dispatcher.has(name)) {
        std::cerr << unknown_command_text(name) << "\n";
        return 2;
    }
    auto outcome = call_and_wait(dispatcher, name, std::move(args));
    if (!outcome) {
        std::cerr << outcome.error() << "\n";
        return 1;
    }
    std::cout << *outcome << "\n";
    return 0;
}

}  // namespace quillbay
