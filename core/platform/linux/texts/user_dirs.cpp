/*
 * Reads the user folders file into optional absolute paths. Each line is trimmed and split at its
 * first "=", then its value is unquoted, made absolute and stored under the matching key.
 * Unquoting has to come before the path test, because that test looks for "$HOME" or "/" at the
 * very start of the value.
 */
#include "core/platform/linux/texts/user_dirs.hpp"

#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform {
namespace {

using texts::trim;

// The value as the shell would read it: quotes removed, backslash escapes undone.
std::string unquote(std::string_view raw) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // A quote switches the state instead of ending the value, so `"$HOME"/Videos` reads as
        // "$HOME/Videos".
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && i + 1 < raw.size()) {
            // The escaped character is copied without being looked at, so an escaped quote does
            // not switch the state.
            out += raw[++i];
        } else if (!quoted && (c == ' ' || c == '\t' || c == '#')) {
            break;  // the rest of an unquoted line is not part of the value
        } else {
            out += c;
        }
    }
    return out;
}

// "$HOME", "$HOME/…" and absolute values; anything else would depend on the working directory.
std::optional<std::string> absolute(const std::string& value, std::string_view home) {
    constexpr std::string_view kHome = "$HOME";
    // The name must end there or be followed by "/", so "$HOMEWORK/x" is not taken for the home
    // folder.
    if (value.starts_with(kHome) && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
        if (home.empty()) return std::nullopt;
        std::string out(home);
        std::string_view rest = std::string_view(value).substr(kHome.size());
        while (rest.size() > 1 && rest.back() == '/') rest.remove_suffix(1);
        // "$HOME/" gives the home folder itself, and "$HOME/Music/" with home "/home/u" gives
        // "/home/u/Music".
        if (rest != "/") out += rest;
        return out;
    }
    if (value.starts_with('/')) {
        // Trailing slashes are dropped, but a lone "/" stays.
        std::string_view v = value;
        while (v.size() > 1 && v.back() == '/') v.remove_suffix(1);
        return std::string(v);
    }
    return std::nullopt;
}

}  // namespace

UserDirs parse_user_dirs(std::string_view text, std::string_view home) {
    UserDirs dirs;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, eq));
        auto path = absolute(unquote(trim(line.substr(eq + 1))), home);
        // An unusable value is skipped before the assignment, so it does not clear a path from an
        // earlier line; among usable ones the last wins.
        if (!path) continue;
        if (key == "XDG_DESKTOP_DIR")
            dirs.desktop = std::move(path);
        else if (key == "XDG_DOWNLOAD_DIR")
            dirs.download = std::move(path);
        else if (key == "XDG_DOCUMENTS_DIR")
            dirs.documents = std::move(path);
        else if (key == "XDG_VIDEOS_DIR")
            dirs.videos = std::move(path);
        else if (key == "XDG_PICTURES_DIR")
            dirs.pictures = std::move(path);
        else if (key == "XDG_MUSIC_DIR")
            dirs.music = std::move(path);
        else if (key == "XDG_PUBLICSHARE_DIR")
            dirs.public_share = std::move(path);
        else if (key == "XDG_TEMPLATES_DIR")
            dirs.templates = std::move(path);
    }
    return dirs;
}

}  // namespace quillbay::platform
