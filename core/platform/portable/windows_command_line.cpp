#include "core/platform/portable/windows_command_line.hpp"

namespace quillbay {

std::string quote_windows_argument(std::string_view arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos)
        return std::string(arg);
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are escapes there; double them, then escape the quote.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // The closing quote follows: the backslashes before it must not escape it.
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
}

std::optional<std::string> windows_command_line(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::nullopt;
    for (const auto& arg : argv)
        if (arg.find('\0') != std::string::npos) return std::nullopt;
    if (argv[0].empty() || argv[0].find('"') != std::string::npos) return std::nullopt;
    std::string line = "\"" + argv[0] + "\"";
    for (std::size_t i = 1; i < argv.size(); ++i) line += " " + quote_windows_argument(argv[i]);
    return line;
}

}  // namespace quillbay
