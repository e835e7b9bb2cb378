#include "core/bridge/command_listing.hpp"

#include <string_view>
#include <utility>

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

// The page calls these by the names another system gave them, and asks some questions only that
// system answers otherwise; the listing says what each does here.
std::string_view note(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> kNotes[] = {
        {"reveal_in_finder", "shows the item in the file manager"},
        {"has_full_disk_access",
         "always true: this system has no full-disk-access permission to ask for"},
        {"open_full_disk_access_settings",
         "does nothing and answers null: there is no such settings page here"},
        {"is_translocated",
         "always false: this system never runs the program from a temporary copy"},
    };
    for (const auto& [command, text] : kNotes)
        if (command == name) return text;
    return {};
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

std::string command_listing_line(const Command& command) {
    std::string line = command_synopsis(command);
    if (auto text = note(command.name); !text.empty()) line += "  (" + std::string(text) + ")";
    return line;
}

std::string command_listing(const std::vector<Command>& table) {
    std::string out;
    for (const auto& command : table) out += command_listing_line(command) + "\n";
    return out;
}

}  // namespace quillbay
