#include "core/apps/app_origin.hpp"

namespace quillbay {
namespace {

// Package names, Flatpak ids and snap names never need quotes; anything else the database or a
// folder name hands over is quoted so the copied command cannot run something else.
std::string shell_word(const std::string& id) {
    bool plain = !id.empty() && id.front() != '-';
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '-' || c == '+' || c == '_' || c == ':';
        plain = plain && ok;
    }
    if (plain) return id;
    std::string quoted = "'";
    for (char c : id) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    // A leading dash would still read as an option.
    return id.starts_with('-') ? "-- " + quoted : quoted;
}

}  // namespace

std::string origin_text(const AppOrigin& origin) {
    switch (origin.manager) {
        case AppManager::dpkg:
            return "Debian package " + origin.id;
        case AppManager::flatpak:
            return "Flatpak " + origin.id;
        case AppManager::snap:
            return "Snap " + origin.id;
        case AppManager::none:
            break;
    }
    return {};
}

std::string removal_command(const AppOrigin& origin) {
    switch (origin.manager) {
        case AppManager::dpkg:
            return "sudo apt remove " + shell_word(origin.id);
        case AppManager::flatpak:
            return std::string("flatpak uninstall ") + (origin.per_user ? "--user " : "") +
                   shell_word(origin.id);
        case AppManager::snap:
            return "sudo snap remove " + shell_word(origin.id);
        case AppManager::none:
            break;
    }
    return {};
}

}  // namespace quillbay
