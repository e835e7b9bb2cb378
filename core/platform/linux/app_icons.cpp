// Application icons on Linux, without any toolkit: the menu entry of the application names an
// icon; the icon theme folders (hicolor, the fallback theme every application installs into) and
// the pixmaps folder hold the pictures.

#include "core/platform/app_icons.hpp"

#include <sys/stat.h>

#include <unordered_map>

#include "core/platform/filesystem.hpp"
#include "core/platform/linux/desktop_files.hpp"
#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/desktop_entry.hpp"
#include "core/platform/linux/texts/dpkg_status.hpp"
#include "core/platform/portable/folder_names.hpp"

namespace quillbay::platform {
namespace {

constexpr ReadRule kFileList{.max_bytes = 64u << 20};

bool exists_as_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Menu entries are often links (Flatpak's exported ones always are).
std::optional<DesktopEntry> read_entry(const std::string& path) {
    return read_desktop_entry(path, EntryLink::follow);
}

// The first visible entry among the desktop files of a folder.
std::optional<DesktopEntry> first_entry_in(const std::string& folder) {
    std::optional<DesktopEntry> found;
    list_folder_names(folder, true, [&](std::string_view name, EntryKind) {
        if (found || !name.ends_with(".desktop")) return;
        auto e = read_entry(join_path(folder, name));
        if (e && is_visible_application(*e) && !e->icon.empty()) found = std::move(e);
    });
    return found;
}

bool is_below(std::string_view path, std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// A Flatpak folder: <installation>/<app id>, its files under current/active.
std::optional<IconName> flatpak_icon(const std::string& path, const std::string& id) {
    std::string exports = path + "/current/active/export/share";
    auto entry = read_entry(exports + "/applications/" + id + ".desktop");
    if (!entry || entry->icon.empty()) entry = first_entry_in(exports + "/applications");
    IconName icon{entry && !entry->icon.empty() ? entry->icon : id, {exports + "/icons"}};
    return icon;
}

// A snap folder: its menu entry under current/meta/gui names the icon relative to the snap.
std::optional<IconName> snap_icon(const std::string& path) {
    std::string gui = path + "/current/meta/gui";
    if (auto entry = first_entry_in(gui)) {
        std::string icon = entry->icon;
        if (icon.starts_with("${SNAP}")) icon = path + "/current" + icon.substr(7);
        return IconName{icon, {}};
    }
    for (const char* file : {"icon.png", "icon.svg"})
        if (exists_as_file(gui + "/" + file)) return IconName{gui + "/" + file, {}};
    return std::nullopt;
}

// A visible menu entry with an icon, and the programs it starts.
struct MenuProgram {
    std::string try_exec;
    std::string exec;
    std::string icon;
};

std::vector<MenuProgram> read_menu_programs(const IconRoots& roots) {
    std::vector<MenuProgram> out;
    for (const auto& dir : roots.desktop_dirs) {
        list_folder_names(dir, true, [&](std::string_view name, EntryKind) {
            if (!name.ends_with(".desktop")) return;
            auto e = read_entry(join_path(dir, name));
            if (!e || !is_visible_application(*e) || e->icon.empty()) return;
            out.push_back({exec_program(e->try_exec), exec_program(e->exec), e->icon});
        });
    }
    return out;
}

// Packages installable for several architectures at once keep their file list under
// "name:arch.list": which list each such package has, from one listing of the folder.
std::unordered_map<std::string, std::string> read_architecture_lists(const std::string& info_dir) {
    std::unordered_map<std::string, std::string> out;
    list_folder_names(info_dir, true, [&](std::string_view name, EntryKind) {
        auto colon = name.find(':');
        if (colon == std::string_view::npos || colon == 0 || !name.ends_with(".list")) return;
        out.emplace(std::string(name.substr(0, colon)), std::string(name));
    });
    return out;
}

}  // namespace

struct IconLookup::Cache {
    std::optional<std::vector<MenuProgram>> menu_programs;
    std::optional<std::unordered_map<std::string, std::string>> architecture_lists;
};

IconLookup::IconLookup(const AppLocations& where)
    : where_(where), cache_(std::make_unique<Cache>()) {}

IconLookup::~IconLookup() = default;

std::optional<IconName> IconLookup::icon_name(const std::string& key) {
    if (key.empty()) return std::nullopt;
    if (key.front() != '/') {
        // A package: its own menu entry. Package names hold no separator; anything else is not
        // a package and must not reach other files of the database.
        if (key.find('/') != std::string::npos || key.front() == '.') return std::nullopt;
        const auto& db = where_.packages;
        // A package's application is keyed by its menu entry's id; older lists by the package.
        // Read as the package lists read it: never through a link, never from a pipe.
        if (auto e = read_desktop_entry(join_path(db.applications_dir, key + ".desktop"),
                                        EntryLink::refuse)) {
            if (is_visible_application(*e) && !e->icon.empty()) return IconName{e->icon, {}};
        }
        auto list = read_regular_file(join_path(db.info_dir, key + ".list"), kFileList);
        if (!list) {
            if (!cache_->architecture_lists)
                cache_->architecture_lists = read_architecture_lists(db.info_dir);
            auto it = cache_->architecture_lists->find(key);
            if (it == cache_->architecture_lists->end()) return std::nullopt;
            list = read_regular_file(join_path(db.info_dir, it->second), kFileList);
            if (!list) return std::nullopt;
        }
        // The entries a package put there, read as the catalogue reads them.
        for (const auto& file : desktop_files_in_list(*list, db.applications_dir)) {
            auto e = read_desktop_entry(file, EntryLink::refuse);
            if (e && is_visible_application(*e) && !e->icon.empty()) return IconName{e->icon, {}};
        }
        return std::nullopt;
    }
    std::string_view parent = key;
    parent = parent.substr(0, parent.rfind('/'));
    for (const auto& folder : where_.packaged.flatpak)
        if (parent == folder) return flatpak_icon(key, std::string(last_component(key)));
    if (!where_.packaged.snap.empty() && parent == where_.packaged.snap) return snap_icon(key);
    // A program folder or AppImage: the first menu entry whose program lies in it.
    if (!cache_->menu_programs) cache_->menu_programs = read_menu_programs(where_.icons);
    for (const auto& entry : *cache_->menu_programs)
        for (const std::string* program : {&entry.try_exec, &entry.exec})
            if (!program->empty() && (*program == key || is_below(*program, key)))
                return IconName{entry.icon, {}};
    return std::nullopt;
}

std::vector<std::string> IconLookup::file_candidates(const IconName& icon) const {
    const IconRoots& roots = where_.icons;
    std::vector<std::string> out;
    auto add = [&](std::string path) {
        if (exists_as_file(path)) out.push_back(std::move(path));
    };
    if (icon.icon.empty()) return out;
    if (icon.icon.front() == '/') {
        add(icon.icon);
        return out;
    }
    // A name is a plain word; anything that could climb out of the icon folders is no name.
    if (icon.icon.find('/') != std::string::npos || icon.icon == "." || icon.icon == "..")
        return out;
    std::vector<std::string> themes = icon.extra_theme_dirs;
    for (const auto& d : roots.theme_dirs) themes.push_back(d);
    auto sized = [&](const char* size, const char* ext) {
        for (const auto& d : themes) add(d + "/hicolor/" + size + "/apps/" + icon.icon + ext);
    };
    for (const char* size : {"64x64", "48x48"}) sized(size, ".png");
    sized("scalable", ".svg");
    for (const char* size : {"32x32", "24x24", "22x22", "16x16"}) sized(size, ".png");
    for (const auto& d : roots.pixmap_dirs) {
        add(d + "/" + icon.icon + ".png");
        add(d + "/" + icon.icon + ".svg");
    }
    // Larger pictures last: shown scaled only when nothing above can be.
    for (const char* size : {"128x128", "96x96", "256x256"}) sized(size, ".png");
    return out;
}

}  // namespace quillbay::platform
