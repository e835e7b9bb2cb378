#include "app/cli.hpp"

#include <cstdio>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"

namespace quillbay {

int run_call_command(int argc, char** argv) {
    // argv: quillbay call NAME [JSON-ARGS]
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: quillbay call NAME [JSON-ARGS]\n";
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
                      << "usage: quillbay call NAME [JSON-ARGS]\n";
            return 2;
        }
        if (!args.is_object()) {
            std::cerr << "quillbay: JSON-ARGS must be a JSON object\n"
                      << "usage: quillbay call NAME [JSON-ARGS]\n";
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
