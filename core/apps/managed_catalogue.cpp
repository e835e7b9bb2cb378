/*
 * Turns the facts read from packages, Flatpaks, snaps and AppImage menu entries into the common
 * application record. Each converter fills the name, id and origin, then collects the names the
 * application goes by through one helper that drops empty and repeated ones. Sizes of Flatpaks and
 * snaps stay unset for the caller to measure, while a package brings its own. The remaining
 * functions work on finished records or file names: one drops repeated applications, and two give
 * AppImages a readable name. Everything here works on values already in memory and reads no disk.
 */
#include "core/apps/managed_catalogue.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/apps/path_components.hpp"
#include "core/platform/text_case.hpp"
#include "core/text/trim_spaces.hpp"

namespace quillbay {
namespace {

void add_name(std::vector<std::string>& names, std::string_view name) {
    if (name.empty()) return;
    // The comparison is exact, so "gimp" and "Gimp" are both kept. First-seen order is preserved.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

// The file name of a program path ("/usr/bin/gimp-2.10": "gimp-2.10").
std::string_view program_name(std::string_view program) {
    auto slash = program.rfind('/');
    return slash == std::string_view::npos ? program : program.substr(slash + 1);
}

// The parts often coincide: for the id "gimp" the last dotted part is "gimp" again, and `add_name`
// keeps it once. A part the entry does not give is empty and is skipped.
void add_entry_names(std::vector<std::string>& names, const platform::MenuEntryFacts& entry) {
    add_name(names, entry.id);
    add_name(names, last_dotted_part(entry.id));
    add_name(names, program_name(entry.program));
    add_name(names, entry.wm_class);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool starts_architecture(std::string_view rest) {
    for (std::string_view arch : {"x86_64", "x86-64", "amd64", "aarch64", "arm64", "armhf", "armv7",
                                  "i386", "i686", "x64", "x86", "linux"}) {
        // Keeps the comparison to names long enough to hold this architecture; a shorter one
        // further down the list may still match.
        if (rest.size() < arch.size()) continue;
        std::string lower = platform::lower_case(rest.substr(0, arch.size()));
        if (lower != arch) continue;
        // The whole word: "x86_64" ends the name, "x86tools" does not.
        if (rest.size() == arch.size()) return true;
        // Safe to index, because the equal-length case has returned already.
        char next = rest[arch.size()];
        if (next == '-' || next == '_' || next == '.' || next == ' ') return true;
    }
    return false;
}

}  // namespace

bool is_system_package(const platform::PackageFacts& package) {
    return package.essential || package.priority == "required" || package.priority == "important";
}

std::string_view last_dotted_part(std::string_view id) {
    auto dot = id.rfind('.');
    // An id that ends in a dot gives an empty part, which `add_name` then drops.
    return dot == std::string_view::npos ? id : id.substr(dot + 1);
}

std::string appstream_id_of_menu_entry(std::string_view desktop_id) {
    // Two dots or more count as reverse-DNS: "org.gnome.Nautilus" stays as it is, while "gimp"
    // becomes "gimp.desktop".
    if (std::count(desktop_id.begin(), desktop_id.end(), '.') >= 2) return std::string(desktop_id);
    return std::string(desktop_id) + ".desktop";
}

AppInfo app_from_package(const platform::PackageApp& package) {
    // Version, size and system status all come from this one package, so they cannot disagree. The
    // owner of the menu entry still counts as a name below.
    const platform::PackageFacts& chosen = package.provider ? *package.provider : package.owner;
    AppInfo app;
    app.name = package.entry.name;
    app.bundle_id = package.entry.id;
    app.version = chosen.version;
    // Widened to 64 bits before multiplying: 2048 KiB become 2097152 bytes. An unknown size
    // becomes 0.
    app.size = static_cast<std::uint64_t>(chosen.installed_size_kib.value_or(0)) * 1024;
    app.file_count = package.file_count;
    app.system = is_system_package(chosen);
    if (app.system) app.system_reason = SystemReason::os;
    app.modified = package.installed;
    app.origin = {AppManager::dpkg, chosen.name, false,
                  appstream_id_of_menu_entry(package.entry.id)};
    add_name(app.names, chosen.name);
    add_name(app.names, package.owner.name);
    add_entry_names(app.names, package.entry);
    return app;
}

AppInfo app_from_flatpak(const platform::FlatpakApp& flatpak,
                         const std::optional<std::string>& home) {
    AppInfo app;
    app.name =
        flatpak.entry.name.empty() ? std::string(last_dotted_part(flatpak.id)) : flatpak.entry.name;
    app.path = flatpak.path;
    app.bundle_id = flatpak.id;
    app.modified = flatpak.modified;
    // Without a known home folder the installation is taken as system-wide.
    const bool per_user = home && lies_strictly_below(flatpak.installation, *home);
    app.origin = {AppManager::flatpak, flatpak.id, per_user, flatpak.id};
    add_name(app.names, flatpak.id);
    add_name(app.names, last_dotted_part(flatpak.id));
    add_name(app.names, program_name(flatpak.command));
    add_entry_names(app.names, flatpak.entry);
    return app;
}

AppInfo app_from_snap(const platform::SnapApp& snap) {
    AppInfo app;
    app.name = snap.entry.name.empty() ? snap.name : snap.entry.name;
    app.path = snap.path;
    app.bundle_id = snap.name;
    app.version = snap.version;
    app.modified = snap.modified;
    // The software managers reach snaps through their own stores, by no AppStream id of ours.
    app.origin = {AppManager::snap, snap.name, false, ""};
    add_name(app.names, snap.name);
    add_entry_names(app.names, snap.entry);
    return app;
}

std::vector<AppInfo> remove_repeated_apps(std::vector<AppInfo> apps) {
    std::unordered_set<std::string> seen;
    std::vector<AppInfo> kept;
    // The key is built before the record is moved, and the first of each key wins: "GIMP" and
    // "Gimp", both at 2.10, share "gimp|2.10", so the second is dropped.
    for (auto& a : apps)
        if (seen.insert(platform::lower_case(a.name) + "|" + a.version).second)
            kept.push_back(std::move(a));
    return kept;
}

void name_app_image(AppInfo& app, const std::vector<platform::UserMenuEntry>& menu) {
    for (const auto& entry : menu) {
        // The entry must name exactly this file's path; the first entry that does settles the
        // matter, even if its name or version is blank.
        if (std::find(entry.exec_paths.begin(), entry.exec_paths.end(), app.path) ==
            entry.exec_paths.end())
            continue;
        const std::string name(trim_spaces(entry.name));
        if (!name.empty() && name != app.name) {
            // The old name has to be saved before the next line overwrites it.
            app.names.push_back(app.name);
            app.name = name;
        }
        const std::string version(trim_spaces(entry.appimage_version));
        if (!version.empty()) app.version = version;
        return;
    }
}

std::string appimage_base_name(std::string_view file_name) {
    std::string_view name = file_name;
    constexpr std::string_view kSuffix = ".appimage";
    // Strictly longer, so a file called just ".AppImage" keeps its name instead of becoming empty.
    // The ending is matched in any letter case.
    if (name.size() > kSuffix.size() &&
        platform::lower_case(name.substr(name.size() - kSuffix.size())) == kSuffix)
        name.remove_suffix(kSuffix.size());
    // Starts at 1 because a cut needs a separator before it, so the leading digit of "7zip" is no
    // version. In "Gizmo-2.3-x86_64" the first hit is the "2" at index 6, and the five characters
    // before the dash remain.
    for (std::size_t i = 1; i < name.size(); ++i) {
        char sep = name[i - 1];
        if (sep != '-' && sep != '_' && sep != '.' && sep != ' ') continue;
        std::string_view rest = name.substr(i);
        bool version = is_digit(rest[0]) ||
                       ((rest[0] == 'v' || rest[0] == 'V') && rest.size() > 1 && is_digit(rest[1]));
        if (version || starts_architecture(rest)) {
            name = name.substr(0, i - 1);
            break;
        }
    }
    // Removes separators left by a doubled one: "Gizmo--2.3" is cut to "Gizmo-" and ends as
    // "Gizmo". A name made only of separators ends empty.
    while (!name.empty() &&
           (name.back() == '-' || name.back() == '_' || name.back() == '.' || name.back() == ' '))
        name.remove_suffix(1);
    return std::string(name);
}

}  // namespace quillbay
