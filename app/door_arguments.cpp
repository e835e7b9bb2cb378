#include "app/door_arguments.hpp"

#include <charconv>
#include <string_view>

namespace quillbay {
namespace {

std::optional<std::uint16_t> parse_port(std::string_view text) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::expected<DoorArguments, std::string> parse_door_arguments(int argc, const char* const* argv) {
    DoorArguments out;
    out.serve = argc >= 2 && std::string_view(argv[1]) == "serve";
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
        if (!out.serve && arg == "--" && i == 1) continue;
        if (out.folder) return std::unexpected("only one folder can be opened at a time");
        out.folder = std::string(arg);
    }
    return out;
}

}  // namespace quillbay
