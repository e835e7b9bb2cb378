/*
 * Turns the command line of the desktop doors into a DoorArguments value, or into the text of a
 * usage error. One pass over the arguments fills in the options and at most one folder, with the
 * first error ending it. The folder is kept as typed, and the file system is not consulted. Two
 * small helpers word the error for a bad folder and recognise a URL scheme.
 */
#include "app/door_arguments.hpp"

#include <charconv>
#include <string_view>

namespace quillbay {
namespace {

std::optional<std::uint16_t> parse_port(std::string_view text) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "80x" leaves a rest, an empty text or a sign does not
    // parse, and 70000 is over the limit. 0 is accepted.
    if (ec != std::errc() || end != text.data() + text.size() || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::expected<DoorArguments, std::string> parse_door_arguments(int argc, const char* const* argv) {
    DoorArguments out;
    out.serve = argc >= 2 && std::string_view(argv[1]) == "serve";
    // Without "serve" no options are recognised, so an argument such as "-x" is taken as the
    // folder.
    bool options_done = !out.serve;
    for (int i = out.serve ? 2 : 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (!options_done && arg == "--") {
            options_done = true;
            continue;
        }
        if (!options_done && arg.starts_with("-")) {
            std::string_view value;
            if (arg == "--no-open") {
                out.options.open_browser = false;
                continue;
            }
            if (arg == "--port") {
                if (i + 1 >= argc) return std::unexpected("--port needs a number");
                // Takes the next argument whatever it looks like, so "--port --no-open" fails as a
                // bad number.
                value = argv[++i];
            } else if (arg.starts_with("--port=")) {
                value = arg.substr(7);
            } else {
                return std::unexpected("unknown argument '" + std::string(arg) + "'");
            }
            auto port = parse_port(value);
            if (!port) return std::unexpected("--port needs a number from 0 to 65535");
            out.options.port = *port;
            continue;
        }
        // Only the first "--" is skipped, so `quillbay -- --` names a folder called "--".
        if (!out.serve && arg == "--" && i == 1) continue;
        if (out.folder) return std::unexpected("only one folder can be opened at a time");
        out.folder = std::string(arg);
    }
    return out;
}

std::string not_a_folder_text(std::string_view given) {
    return "'" + std::string(given) + "' is not a command, an option or an existing folder";
}

std::optional<std::string_view> url_scheme(std::string_view arg) {
    auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto colon = arg.find(':');
    // A colon at index 0 or 1 is no scheme, which rules out "C:\folder"; it also means that arg[0]
    // exists when it is read.
    if (colon == std::string_view::npos || colon < 2 || !is_letter(arg[0])) return std::nullopt;
    for (char c : arg.substr(1, colon - 1))
        if (!is_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    // The result is a view into the caller's text and must not outlive it.
    return arg.substr(0, colon);
}

}  // namespace quillbay
