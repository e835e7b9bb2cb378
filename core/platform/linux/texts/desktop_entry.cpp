#include "core/platform/linux/texts/desktop_entry.hpp"

#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform {
namespace {

using texts::trim;

std::string unescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c != '\\' || i + 1 == value.size()) {
            out.push_back(c);
            continue;
        }
        switch (char n = value[++i]) {
            case 's':
                out.push_back(' ');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'r':
                out.push_back('\r');
                break;
            default:
                out.push_back(n);
                break;
        }
    }
    return out;
}

}  // namespace

DesktopEntry parse_desktop_entry(std::string_view text) {
    DesktopEntry entry;
    bool in_main_group = false;
    bool seen_main_group = false;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // The main group comes first; a second copy of it is not read.
            in_main_group = line == "[Desktop Entry]" && !seen_main_group;
            seen_main_group = seen_main_group || in_main_group;
            continue;
        }
        if (!in_main_group) continue;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, eq));
        std::string value = unescape(trim(line.substr(eq + 1)));
        if (key == "Type")
            entry.type = value;
        else if (key == "Name")
            entry.name = value;
        else if (key == "Icon")
            entry.icon = value;
        else if (key == "Exec")
            entry.exec = value;
        else if (key == "TryExec")
            entry.try_exec = value;
        else if (key == "NoDisplay")
            entry.no_display = value == "true";
        else if (key == "Hidden")
            entry.hidden = value == "true";
    }
    return entry;
}

bool is_visible_application(const DesktopEntry& entry) {
    return entry.type == "Application" && !entry.no_display && !entry.hidden && !entry.name.empty();
}

std::string exec_program(std::string_view exec) {
    while (!exec.empty() && exec.front() == ' ') exec.remove_prefix(1);
    if (!exec.empty() && exec.front() == '"') {
        exec.remove_prefix(1);
        auto close = exec.find('"');
        return std::string(exec.substr(0, close));
    }
    return std::string(exec.substr(0, exec.find(' ')));
}

}  // namespace quillbay::platform
