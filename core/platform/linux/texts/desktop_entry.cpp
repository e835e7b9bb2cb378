/*
 * Reads the text of a desktop entry and works out from its Exec line which program it starts.
 * parse_desktop_entry goes line by line through the main group and stores unescaped values;
 * exec_program and exec_words then take the Exec value apart, and started_program uses the words
 * to look past env. The functions work on text alone, touch no files and report no errors: what is
 * absent or not understood leaves a default or an empty result.
 */
#include "core/platform/linux/texts/desktop_entry.hpp"

#include <algorithm>
#include <vector>

#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform {
namespace {

using texts::trim;

// Undoes the escapes of the file format, one layer only. An Exec value may carry a second layer
// inside quotes, which exec_words removes: "\\$" in the file becomes "\$" here and $ there.
std::string unescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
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

// Empty pieces are dropped, so the usual closing semicolon adds no type: "text/plain;image/png;"
// gives two.
std::vector<std::string> types_of(std::string_view value) {
    std::vector<std::string> out;
    while (!value.empty()) {
        auto end = value.find(';');
        std::string_view type = trim(value.substr(0, end));
        value = end == std::string_view::npos ? std::string_view{} : value.substr(end + 1);
        if (!type.empty()) out.emplace_back(type);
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
        // Any other group header switches reading off, so the Name and Exec of a "[Desktop Action
        // ...]" group cannot replace those of the application.
        if (line.front() == '[') {
            // The main group comes first; a second copy of it is not read.
            in_main_group = line == "[Desktop Entry]" && !seen_main_group;
            // Updated after the test above, which needs the old value; in the opposite order even
            // the first main group would be refused.
            seen_main_group = seen_main_group || in_main_group;
            continue;
        }
        if (!in_main_group) continue;
        // Only the first equals sign divides the line, so "Exec=env A=1 app" keeps "env A=1 app"
        // as its value.
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, eq));
        std::string value = unescape(trim(line.substr(eq + 1)));
        // Keys must match exactly: "Name[de]" is not "Name", so translations are passed over. When
        // a key is repeated, the later value wins.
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
        else if (key == "StartupWMClass")
            entry.startup_wm_class = value;
        else if (key == "X-AppImage-Version")
            entry.appimage_version = value;
        else if (key == "NoDisplay")
            entry.no_display = value == "true";
        else if (key == "Hidden")
            entry.hidden = value == "true";
        else if (key == "MimeType")
            entry.mime_types = types_of(value);
    }
    return entry;
}

bool is_visible_application(const DesktopEntry& entry) {
    return entry.type == "Application" && !entry.no_display && !entry.hidden && !entry.name.empty();
}

// Takes just the first word, without building a list and without treating backslashes specially.
// For "/opt/My App/run" in quotes followed by %U it answers /opt/My App/run; with no closing quote
// it answers all the rest.
std::string exec_program(std::string_view exec) {
    while (!exec.empty() && exec.front() == ' ') exec.remove_prefix(1);
    if (!exec.empty() && exec.front() == '"') {
        exec.remove_prefix(1);
        auto close = exec.find('"');
        return std::string(exec.substr(0, close));
    }
    return std::string(exec.substr(0, exec.find(' ')));
}

// Splits on spaces and tabs outside double quotes. Quotes may open and close inside a word, so a"b
// c"d is the single word ab cd, and an empty pair of quotes yields an empty word. An unclosed
// quote runs to the end of the text.
std::vector<std::string> exec_words(std::string_view exec) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < exec.size()) {
        while (i < exec.size() && (exec[i] == ' ' || exec[i] == '\t')) ++i;
        // Trailing blanks end here; without this test they would add an empty last word.
        if (i == exec.size()) break;
        std::string word;
        bool quoted = false;
        for (; i < exec.size(); ++i) {
            char c = exec[i];
            // A backslash escapes only inside quotes; elsewhere it is an ordinary character of the
            // word.
            if (quoted && c == '\\' && i + 1 < exec.size()) {
                word.push_back(exec[++i]);
            } else if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && (c == ' ' || c == '\t')) {
                break;
            } else {
                word.push_back(c);
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

// Tells programs that exist to run something else, for which the first word of an Exec line says
// little about the application. It expects a bare name without its folder.
bool is_launcher(std::string_view name) {
    static constexpr std::string_view kLaunchers[] = {"sh",
                                                      "bash",
                                                      "dash",
                                                      "zsh",
                                                      "ksh",
                                                      "fish",
                                                      "env",
                                                      "flatpak",
                                                      "snap",
                                                      "sudo",
                                                      "pkexec",
                                                      "gksu",
                                                      "gksudo",
                                                      "kdesu",
                                                      "xdg-open",
                                                      "gio",
                                                      "gtk-launch",
                                                      "kioclient",
                                                      "kioclient5",
                                                      "exo-open",
                                                      "java",
                                                      "wine",
                                                      "wine64",
                                                      "mono",
                                                      "perl",
                                                      "ruby",
                                                      "node",
                                                      "nodejs",
                                                      "electron",
                                                      "xterm",
                                                      "x-terminal-emulator",
                                                      "gnome-terminal",
                                                      "konsole",
                                                      "nohup",
                                                      "nice",
                                                      "ionice",
                                                      "firejail",
                                                      "systemd-run",
                                                      "dbus-launch",
                                                      "appimage-run",
                                                      "steam",
                                                      "lutris"};
    // Prefixes catch versioned names such as python3.11, which a fixed list could not keep up
    // with.
    if (name.starts_with("python") || name.starts_with("electron")) return true;
    return std::find(std::begin(kLaunchers), std::end(kLaunchers), name) != std::end(kLaunchers);
}

}  // namespace

// Answers the program word as written, folder included, or an empty string when the line does not
// name one plainly. For "env -u LANG A=1 /opt/app/run %U" it skips -u with its value, then the
// setting, and answers /opt/app/run.
std::string started_program(std::string_view exec) {
    auto words = exec_words(exec);
    std::size_t i = 0;
    // The view points into the word it was given, so it is good only as long as words is left
    // unchanged.
    auto base = [](const std::string& w) {
        auto slash = w.rfind('/');
        return slash == std::string::npos ? std::string_view(w)
                                          : std::string_view(w).substr(slash + 1);
    };
    if (i < words.size() && base(words[i]) == "env") {
        // env's own options and the settings it makes come before the program.
        ++i;
        while (i < words.size() &&
               (words[i].starts_with('-') || words[i].find('=') != std::string::npos)) {
            const std::string& w = words[i++];
            // A program line of its own to split: what it starts is not a plain word here.
            if (w == "-S" || w.starts_with("--split-string")) return {};
            // Options whose value is the next word.
            if (w == "-u" || w == "-C" || w == "--unset" || w == "--chdir") ++i;
        }
    }
    // The index can lie past the end, not just at it, when an option that takes a value is the
    // last word; hence >= rather than ==. A word starting with a percent sign is a placeholder for
    // arguments, not a program.
    if (i >= words.size() || words[i].empty() || words[i].starts_with('%')) return {};
    // This also covers a launcher behind env, as in "env A=1 python3 tool.py", which gives an
    // empty answer.
    if (is_launcher(base(words[i]))) return {};
    return words[i];
}

}  // namespace quillbay::platform
