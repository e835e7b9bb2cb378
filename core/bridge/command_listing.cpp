#include "core/bridge/command_listing.hpp"

namespace quillbay {
namespace {

// The same words the manual uses for what each key holds.
std::string_view kind_word(ArgKind kind) {
    switch (kind) {
        case ArgKind::text:
            return "text";
        case ArgKind::texts:
            return "[text, ...]";
        case ArgKind::number:
            return "number";
        case ArgKind::boolean:
            return "boolean";
    }
    return "value";
}

}  // namespace

std::string command_synopsis(const Command& command) {
    std::string line = command.name;
    if (command.args.empty()) return line;
    line += " {";
    for (std::size_t i = 0; i < command.args.size(); ++i) {
        if (i > 0) line += ", ";
        line += '"' + command.args[i].name + (command.args[i].optional ? "\"?: " : "\": ");
        line += kind_word(command.args[i].kind);
    }
    line += '}';
    return line;
}

std::string command_listing(const std::vector<Command>& table) {
    std::string out;
    for (const auto& command : table) out += command_synopsis(command) + "\n";
    return out;
}

}  // namespace quillbay
